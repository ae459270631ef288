/*
 * Decides whether an entry targets the program itself by comparing installTo with "this" in any
 * letter case.
 */
#include "net/Update.h"

bool Update::isProgram() const
{
    return m_installTo.compare(QLatin1String("this"), Qt::CaseInsensitive) == 0;
}
