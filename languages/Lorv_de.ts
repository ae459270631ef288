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
    <name>QApplication</name>
    <message>
        <source>The data file %1 is damaged or is not a Quorvane data file. Quorvane has left it as it is.
Put back a copy of your data file (remove any %2 and %3 beside the copy), or move this file away to start with an empty data file, and start Quorvane again.

Click Cancel to exit.</source>
        <translation>Die Datendatei %1 ist beschädigt oder keine Datendatei von Quorvane. Quorvane hat sie unverändert gelassen.
Legen Sie eine Kopie Ihrer Datendatei zurück (und entfernen Sie %2 und %3 neben der Kopie, falls vorhanden), oder verschieben Sie diese Datei, um mit einer leeren Datendatei zu beginnen, und starten Sie Quorvane erneut.

Klicken Sie auf Abbrechen, um das Programm zu beenden.</translation>
    </message>
    <message>
        <source>The data file %1 does not match the log %2 beside it. An unexpected end of Quorvane left that log, but it belongs to another state of the file: the file was put back from a copy afterwards, or the log is another file's. Folded in, it would damage the file, so Quorvane has changed neither of them.
To go on with the data file as it is, move %2 and %3 away (keep them if you are unsure) and start Quorvane again.

Click Cancel to exit.</source>
        <translation>Die Datendatei %1 passt nicht zum Protokoll %2 daneben. Ein unerwartetes Ende von Quorvane hat dieses Protokoll hinterlassen, doch es gehört zu einem anderen Stand der Datei: Die Datei wurde danach aus einer Kopie zurückgelegt, oder das Protokoll gehört zu einer anderen Datei. Eingearbeitet würde es die Datei beschädigen, daher hat Quorvane keine der beiden verändert.
Um mit der Datendatei so weiterzuarbeiten, wie sie ist, verschieben Sie %2 und %3 an einen anderen Ort (behalten Sie sie, wenn Sie unsicher sind), und starten Sie Quorvane erneut.

Klicken Sie auf Abbrechen, um das Programm zu beenden.</translation>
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
