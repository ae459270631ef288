/*
 * Binds an EngineItem's ten result values to positions 1 to 10 of a statement, in the numbering
 * that the statements writing result rows share.
 */
#include "core/store/ResultRowBinding.h"

#include "core/model/EngineItem.h"
#include "core/store/NativeStatement.h"

void ResultRowBinding::bindItem(NativeStatement& statement, const EngineItem& item)
{
    statement.bind(1, item.nupTime);
    statement.bind(2, item.keywordId);
    statement.bind(3, item.engineName);
    statement.bind(4, item.language);
    statement.bind(5, item.lupRank);
    statement.bind(6, item.lupUrl);
    statement.bind(7, item.lupTime);
    statement.bind(8, item.nupRank);
    statement.bind(9, item.nupUrl);
    // The statement that skips a day already stored reads ?10 twice: once as the stored profile
    // and once in its check for the day's row.
    statement.bind(10, item.proUrl);
}
