#pragma once

// Short labels of engine variants and the fixed engine order.

#include <QString>

// The label of an engine key ("Bing_Canada_French" -> "ca.bing.com (fr)"): the
// engine's host for the area without "search." and "www.", then the Google
// language code of the variant in parentheses. Empty when the engine name is
// none of Google, Yahoo, Bing, Ask, AOL (exact case).
QString simpleTextForEngine(const QString& engineKey);

// The engine's place in the order Google 0, Yahoo 1, Bing 2, Ask 3, AOL 4;
// 0 for any other text.
int tabIndexForEngine(const QString& engineName);
