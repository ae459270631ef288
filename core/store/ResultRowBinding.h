#pragma once

class EngineItem;
class NativeStatement;

// The values of a result row in the numbering every statement that writes
// whole result rows shares: ?1 nup_time, ?2 keyword_id, ?3 engine_name,
// ?4 language, ?5 lup_rank, ?6 lup_url, ?7 lup_time, ?8 nup_rank,
// ?9 nup_url, ?10 pro_url. Statements number their own values from ?11.
class ResultRowBinding
{
public:
    // The item must live until the statement has run.
    static void bindItem(NativeStatement& statement, const EngineItem& item);
};
