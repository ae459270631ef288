#pragma once

#include "core/checking/EngineCheck.h"

// Yahoo: ten result pages from the area's country host, each with a fresh
// cookie jar, whatever the depth; or, with the search-interface switch on
// and an application id to use, one or two interface answers of 50 results.
class YahooCheck : public EngineCheck
{
public:
    QList<PageRequest> pagePlan(const EngineItem& item, const CheckOptions& options) const override;
    void beforePage(QNetworkAccessManager& manager, int pageIndex, const CheckOptions& options) const override;
    void beforeRead(Regex& regex, const EngineItem& item, const CheckOptions& options) const override;

    // The user's own id, else one of the built-in ids; empty when there is
    // neither (no built-in id ships).
    static QString applicationId(const CheckOptions& options);
    static bool usesInterface(const CheckOptions& options);
    // The interface's "lang" and "region" of an area and language.
    static QString interfaceLanguage(const QString& area, const QString& language);
    static QString interfaceRegion(const QString& area, const QString& language);

private:
    static QList<PageRequest> resultPagePlan(const EngineItem& item);
    static QList<PageRequest> interfacePlan(const EngineItem& item, const CheckOptions& options,
                                            const QString& applicationId);
};
