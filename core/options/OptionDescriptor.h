#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <variant>

class ProgramOptions;

// One row of the option table: everything that loading, saving, defaulting
// and the legacy import need to know about one stored option. The table
// itself is ProgramOptions::optionTable(); its rows are in load order.
struct OptionDescriptor
{
    enum class Type { Bool, Int, Text, Date };
    // How other classes reach the option.
    enum class Access { Accessors, PublicMember, Carried };
    // Where the option's default comes from when the defaults are set.
    enum class Default {
        Fixed,    // defaultValue
        Computed, // computeDefault(), asked at every load (folders, locale)
        Kept      // left as it is (empty after construction)
    };

    using Field =
        std::variant<bool ProgramOptions::*, int ProgramOptions::*, QString ProgramOptions::*, QDate ProgramOptions::*>;

    // Name below the group "configuration", character for character.
    QString key;
    Type type;
    Default defaultKind;
    QVariant defaultValue;
    QVariant (*computeDefault)();
    // Place in the save order, 1 to 82.
    int saveOrder;
    // Read with the group "configuration" open instead of by whole key.
    bool loadedInGroup;
    // Whole key used by loading and by the legacy import.
    QString loadKey;
    // Whether the legacy importers read loadKey from the old stores.
    bool legacyImport;
    Access access;
    // Never written to any log or debug output.
    bool secret;
    Field field;

    QString storeKey() const { return QStringLiteral("configuration/") + key; }
};
