/*
 * Supplies the fixed User-Agent header pair that engine checks add to their requests.
 */
#include "core/checking/EngineCheck.h"

QPair<QByteArray, QByteArray> EngineCheck::browserIdentity()
{
    return qMakePair(QByteArrayLiteral("User-Agent"),
                     QByteArrayLiteral("Mozilla/5.0 (compatible; MSIE 7.0; Windows NT 5.2; SV1;GB; "
                                       "SpamBlockerUtility 2.5.81)"));
}
