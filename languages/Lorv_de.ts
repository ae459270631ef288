<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_GB">
<context>
    <name>DialogFeatureStatus</name>
    <message>
        <source>Feature Status</source>
        <translation>Funktionsstatus</translation>
    </message>
    <message>
        <source>API feature:</source>
        <translation>API-Funktion:</translation>
    </message>
    <message>
        <source>Proxy Mode:</source>
        <translation>Proxy-Modus:</translation>
    </message>
    <message>
        <source>Competitor Mode:</source>
        <translation>Wettbewerber-Modus:</translation>
    </message>
    <message>
        <source>Group Mode:</source>
        <translation>Gruppenmodus:</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>JA</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>NEIN</translation>
    </message>
    <message>
        <source>google</source>
        <translation>Google</translation>
    </message>
    <message>
        <source>bing</source>
        <translation>Bing</translation>
    </message>
</context>
<context>
    <name>BoundedTextFile</name>
    <message>
        <source>It is larger than %1, more than such a list ever needs.</source>
        <translation>Sie ist größer als %1, mehr als eine solche Liste je braucht.</translation>
    </message>
    <message>
        <source>It cannot be opened or read.</source>
        <translation>Sie kann nicht geöffnet oder gelesen werden.</translation>
    </message>
    <message>
        <source>It holds no text: it is a binary file, or text saved as UTF-16 without a byte-order mark. Save the list as UTF-8 text and import it again.</source>
        <translation>Sie enthält keinen Text: Sie ist eine Binärdatei oder als UTF-16 ohne Byte-Order-Mark gespeicherter Text. Speichern Sie die Liste als UTF-8-Text und importieren Sie sie erneut.</translation>
    </message>
</context>
<context>
    <name>DialogProxyManage</name>
    <message>
        <source>The proxies of &lt;b&gt;%1&lt;/b&gt; were not imported.&lt;br&gt;%2</source>
        <translation>Die Proxys aus &lt;b&gt;%1&lt;/b&gt; wurden nicht importiert.&lt;br&gt;%2</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Thank you for using Quorvane!</source>
        <translation>Danke, dass Sie Quorvane verwenden!</translation>
    </message>
    <message>
        <source>&amp;Profile</source>
        <translation>&amp;Profil</translation>
    </message>
    <message>
        <source>&amp;Group</source>
        <translation>&amp;Gruppe</translation>
    </message>
    <message>
        <source>&amp;Keyword</source>
        <translation>&amp;Suchbegriff</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Werkzeuge</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Feature Status</source>
        <translation>&amp;Funktionsstatus</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Proxy mode is OFF now</source>
        <translation>Der Proxy-Modus ist jetzt AUS</translation>
    </message>
    <message>
        <source>Schedule is disabled!</source>
        <translation>Der Zeitplan ist deaktiviert!</translation>
    </message>
    <message>
        <source>Last updated on %1</source>
        <translation>Zuletzt aktualisiert am %1</translation>
    </message>
    <message>
        <source>Update task canceled</source>
        <translation>Aktualisierung abgebrochen</translation>
    </message>
    <message>
        <source>Rankings update finished!</source>
        <translation>Aktualisierung der Platzierungen abgeschlossen!</translation>
    </message>
    <message>
        <source>The profiles of &lt;b&gt;%1&lt;/b&gt; were not imported.&lt;br&gt;%2</source>
        <translation>Die Profile aus &lt;b&gt;%1&lt;/b&gt; wurden nicht importiert.&lt;br&gt;%2</translation>
    </message>
</context>
</TS>
