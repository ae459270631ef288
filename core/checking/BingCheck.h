#pragma once

#include "core/checking/EngineCheck.h"

// Bing: depth / 10 result pages of the variant's market from Bing's one main
// host, or, with the search-interface switch on and the user's id set, as
// many interface answers of ten results (which carry no market). No request
// carries a header of the program's own.
class BingCheck : public EngineCheck
{
public:
    QList<PageRequest> pagePlan(const EngineItem& item, const CheckOptions& options) const override;
    QUrl redirectAddress(const QUrl& target, const PageRequest& page, const CheckOptions& options) const override;
    void beforeRead(Regex& regex, const EngineItem& item, const CheckOptions& options) const override;

    static bool usesInterface(const CheckOptions& options);
};
