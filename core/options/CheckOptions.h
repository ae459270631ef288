#pragma once

#include <QString>

// The options a rank check reads, copied all at once on the GUI thread when
// a check starts, so that workers on pool threads never read the live option
// set while the Options dialog or the proxy-mode switch assign it.
// Holds the three search-interface keys: never print it.
struct CheckOptions
{
    bool isUseGoogleApi = false;
    bool isUseBingApi = false;
    bool isUseYahooApi = false;
    QString googleApiKey;
    QString bingApiKey;
    QString yahooApiKey;
    int resultDepth = 100;
    bool isProxyMode = false;
    bool isEnableCompetitorMode = false;
    bool isEnableGroupEngineMode = false;
    int applayDelayIndex = 0;
    int checkKeywordDelay = 3;
    bool isUseAdvancedDelay = false;
    int numberOfKeywordsInCycle = 50;
    int minutesOfPerCycle = 5;
};
