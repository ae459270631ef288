#pragma once

#include "core/checking/EngineCheck.h"

// Google: three result pages whose sizes follow the result depth, or, with the
// search-interface switch on and the user's key set, eight interface answers
// of eight results. An extra wait before the requests when the configured
// delay applies to Google alone; a redirect to the Hong Kong site is rebuilt.
class GoogleCheck : public EngineCheck
{
public:
    QList<PageRequest> pagePlan(const EngineItem& item, const CheckOptions& options) const override;
    qint64 waitBeforeRequests(const EngineItem& item, const CheckOptions& options) const override;
    QUrl redirectAddress(const QUrl& target, const PageRequest& page, const CheckOptions& options) const override;
    void beforeRead(Regex& regex, const EngineItem& item, const CheckOptions& options) const override;

    // The interface's language restriction ("lang_en" for a language it lacks).
    static QString languageRestriction(const QString& language);
    // True when the check reads the search interface rather than the pages.
    static bool usesInterface(const CheckOptions& options);

private:
    static QList<PageRequest> resultPagePlan(const EngineItem& item, const CheckOptions& options);
    static QList<PageRequest> interfacePlan(const EngineItem& item, const CheckOptions& options);
};
