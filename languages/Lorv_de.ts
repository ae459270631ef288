<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_GB">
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
    <name>DialogCompareRank</name>
    <message>
        <source>The ranks of the keyword could not be read.</source>
        <translation>Die Platzierungen des Suchbegriffs konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The search engines of the profiles could not be read.</source>
        <translation>Die Suchmaschinen der Profile konnten nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>DialogCompetitorManager</name>
    <message>
        <source>Not checked yet</source>
        <translation>Noch nicht geprüft</translation>
    </message>
    <message>
        <source>The competitor URLs of the profile could not be read.</source>
        <translation>Die URLs der Mitbewerber des Profils konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The days with competitor ranks could not be read.</source>
        <translation>Die Tage mit Platzierungen der Mitbewerber konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The ranks of the day could not be read.</source>
        <translation>Die Platzierungen des Tages konnten nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>DialogDetail</name>
    <message>
        <source>The history could not be read.</source>
        <translation>Der Verlauf konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The ranks of the chart could not be read.</source>
        <translation>Die Platzierungen des Diagramms konnten nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>DialogExportProfileData</name>
    <message>
        <source>The profile data could not be exported.</source>
        <translation>Die Profildaten konnten nicht exportiert werden.</translation>
    </message>
</context>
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
    <name>DialogManageNote</name>
    <message>
        <source>The note could not be stored.</source>
        <translation>Die Notiz konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The note could not be removed.</source>
        <translation>Die Notiz konnte nicht entfernt werden.</translation>
    </message>
    <message>
        <source>The notes could not be read.</source>
        <translation>Die Notizen konnten nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>DialogManageProfileCategory</name>
    <message>
        <source>The categories could not be read.</source>
        <translation>Die Kategorien konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The category of the profiles could not be saved.</source>
        <translation>Die Kategorie der Profile konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The category could not be removed.</source>
        <translation>Die Kategorie konnte nicht entfernt werden.</translation>
    </message>
</context>
<context>
    <name>DialogProfileManager</name>
    <message>
        <source>The average ranks of the profile could not be read.</source>
        <translation>Die durchschnittlichen Platzierungen des Profils konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The creation date of the profile could not be read.</source>
        <translation>Das Erstellungsdatum des Profils konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The keywords of the rank bands could not be read.</source>
        <translation>Die Suchbegriffe der Platzierungsbereiche konnten nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>DialogProxyManage</name>
    <message>
        <source>The proxies of &lt;b&gt;%1&lt;/b&gt; were not imported.&lt;br&gt;%2</source>
        <translation>Die Proxys aus &lt;b&gt;%1&lt;/b&gt; wurden nicht importiert.&lt;br&gt;%2</translation>
    </message>
    <message>
        <source>The proxies could not be read.</source>
        <translation>Die Proxys konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The proxies could not be removed.</source>
        <translation>Die Proxys konnten nicht entfernt werden.</translation>
    </message>
    <message>
        <source>The proxies of the file could not be saved.</source>
        <translation>Die Proxys aus der Datei konnten nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Reset Proxy Area</source>
        <translation>Proxy-Region zurücksetzen</translation>
    </message>
    <message>
        <source>The proxy areas could not be saved.</source>
        <translation>Die Proxy-Regionen konnten nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>DialogReorderManager</name>
    <message>
        <source>The profiles and their keywords could not be read.</source>
        <translation>Die Profile und ihre Suchbegriffe konnten nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>DialogTempResults</name>
    <message>
        <source>The search engines of the profile could not be read.</source>
        <translation>Die Suchmaschinen des Profils konnten nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>FileWriteFailure</name>
    <message>
        <source>Folder Missing</source>
        <translation>Ordner fehlt</translation>
    </message>
    <message>
        <source>Folder Not Writable</source>
        <translation>Ordner nicht beschreibbar</translation>
    </message>
    <message>
        <source>Disk Full</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>File Not Written</source>
        <translation>Datei nicht geschrieben</translation>
    </message>
    <message>
        <source>The folder &lt;b&gt;%1&lt;/b&gt; does not exist and could not be created.</source>
        <translation>Der Ordner &lt;b&gt;%1&lt;/b&gt; existiert nicht und konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The folder &lt;b&gt;%1&lt;/b&gt; is not writable.</source>
        <translation>Der Ordner &lt;b&gt;%1&lt;/b&gt; ist nicht beschreibbar.</translation>
    </message>
    <message>
        <source>The disk of the folder &lt;b&gt;%1&lt;/b&gt; is full.</source>
        <translation>Der Datenträger des Ordners &lt;b&gt;%1&lt;/b&gt; ist voll.</translation>
    </message>
    <message>
        <source>Files could not be written into the folder &lt;b&gt;%1&lt;/b&gt;: %2.</source>
        <translation>In den Ordner &lt;b&gt;%1&lt;/b&gt; konnten keine Dateien geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>The file &lt;b&gt;%1&lt;/b&gt; could not be written: %2.</source>
        <translation>Die Datei &lt;b&gt;%1&lt;/b&gt; konnte nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>The file &lt;b&gt;%1&lt;/b&gt; was not written.</source>
        <translation>Die Datei &lt;b&gt;%1&lt;/b&gt; wurde nicht geschrieben.</translation>
    </message>
    <message>
        <source>The earlier file of that name was kept.</source>
        <translation>Die frühere Datei dieses Namens wurde behalten.</translation>
    </message>
</context>
<context>
    <name>KeptResultsFile</name>
    <message>
        <source>To have them stored into a sound copy of your data file, copy the copy over the data file (for example with &quot;cp&quot;): it stays the same file, and the next start stores them into it. A file put in its place any other way (moved there, or a new empty one) is another file: Quorvane stores none of them into it, and moves them aside.</source>
        <translation>Damit sie in eine intakte Kopie Ihrer Datendatei gespeichert werden, kopieren Sie die Kopie über die Datendatei (zum Beispiel mit „cp“): Die Datendatei bleibt dieselbe Datei, und beim nächsten Start werden die Ergebnisse darin gespeichert. Eine Datei, die auf andere Weise an ihre Stelle kommt (dorthin verschoben oder eine neue, leere), ist eine andere Datei: Quorvane speichert keines der Ergebnisse in sie und legt sie beiseite.</translation>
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
        <source>Not a Profile</source>
        <translation>Kein Profil</translation>
    </message>
    <message>
        <source>This is a group item, please select a profile to remove.</source>
        <translation>Dies ist eine Gruppe. Bitte wählen Sie das Profil, das Sie entfernen möchten.</translation>
    </message>
    <message>
        <source>You are not selecting a profile. Please select the profile you want to remove.</source>
        <translation>Sie haben kein Profil ausgewählt. Bitte wählen Sie das Profil, das Sie entfernen möchten.</translation>
    </message>
    <message>
        <source>Remove Profile</source>
        <translation>Profil entfernen</translation>
    </message>
    <message>
        <source>Are you sure you want to remove profile &lt;b&gt;%1&lt;/b&gt;?&lt;br&gt;&lt;b&gt;This will delete the database and all the ranking history!&lt;/b&gt;</source>
        <translation>Möchten Sie das Profil &lt;b&gt;%1&lt;/b&gt; wirklich entfernen?&lt;br&gt;&lt;b&gt;Damit werden seine Daten und der gesamte Verlauf der Platzierungen gelöscht!&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Profile %1 removed!</source>
        <translation>Profil %1 entfernt!</translation>
    </message>
    <message>
        <source>Not checked yet</source>
        <translation>Noch nicht geprüft</translation>
    </message>
    <message>
        <source>Results Not Stored Yet</source>
        <translation>Ergebnisse noch nicht gespeichert</translation>
    </message>
    <message>
        <source>%1 checked result(s) are not in the data file yet. %2

Quorvane keeps trying to store them while it stays open. Click 'Cancel' to keep it open until the data file takes them; if it quits now, they are lost.</source>
        <translation>%1 geprüfte(s) Ergebnis(se) sind noch nicht in der Datendatei. %2

Quorvane versucht weiter, sie zu speichern, solange es geöffnet bleibt. Klicken Sie auf „Cancel“, damit es geöffnet bleibt, bis die Datendatei sie aufnimmt; wird es jetzt beendet, gehen sie verloren.</translation>
    </message>
    <message>
        <source>Update ended on %1, but %2 result(s) wait for the data file: %3. They are stored as soon as it can take them.</source>
        <translation>Aktualisierung am %1 beendet, aber %2 Ergebnis(se) warten auf die Datendatei: %3. Sie werden gespeichert, sobald sie sie aufnehmen kann.</translation>
    </message>
    <message>
        <source>Update ended on %1, but %2 result(s) could not be stored in the data file!</source>
        <translation>Aktualisierung am %1 beendet, aber %2 Ergebnis(se) konnten nicht in der Datendatei gespeichert werden!</translation>
    </message>
    <message>
        <source>Results wait for the data file: %1. They are stored as soon as it can take them.</source>
        <translation>Ergebnisse warten auf die Datendatei: %1. Sie werden gespeichert, sobald sie sie aufnehmen kann.</translation>
    </message>
    <message>
        <source>Results are kept and stored as soon as the data file can take them. %1</source>
        <translation>Die Ergebnisse werden aufbewahrt und gespeichert, sobald die Datendatei sie aufnehmen kann. %1</translation>
    </message>
    <message>
        <source>The data file took the %1 kept result(s): every checked result is stored.</source>
        <translation>Die Datendatei hat die %1 aufbewahrte(n) Ergebnis(se) aufgenommen: Jedes geprüfte Ergebnis ist gespeichert.</translation>
    </message>
    <message>
        <source>The data file took %1 of the %2 kept result(s), but %3 result(s) could not be stored in the data file!</source>
        <translation>Die Datendatei hat %1 der %2 aufbewahrten Ergebnis(se) aufgenommen, aber %3 Ergebnis(se) konnten nicht in der Datendatei gespeichert werden!</translation>
    </message>
    <message>
        <source>Update ended on %1, but %2 result(s) could not be stored in the data file, and %3 result(s) wait for the data file: %4. They are stored as soon as it can take them.</source>
        <translation>Aktualisierung am %1 beendet, aber %2 Ergebnis(se) konnten nicht in der Datendatei gespeichert werden, und %3 Ergebnis(se) warten auf die Datendatei: %4. Sie werden gespeichert, sobald sie sie aufnehmen kann.</translation>
    </message>
    <message>
        <source>%1 result(s) kept when Quorvane last ended wait for the data file: %2. They are stored as soon as it can take them.</source>
        <translation>%1 beim letzten Beenden von Quorvane aufbewahrte(s) Ergebnis(se) warten auf die Datendatei: %2. Sie werden gespeichert, sobald sie sie aufnehmen kann.</translation>
    </message>
    <message>
        <source>The data file took %1 of the %2 result(s) kept when Quorvane last ended, but %3 result(s) could not be stored in the data file!</source>
        <translation>Die Datendatei hat %1 der %2 beim letzten Beenden von Quorvane aufbewahrten Ergebnis(se) aufgenommen, aber %3 Ergebnis(se) konnten nicht in der Datendatei gespeichert werden!</translation>
    </message>
    <message>
        <source>The data file took the %1 result(s) kept when Quorvane last ended: every checked result is stored.</source>
        <translation>Die Datendatei hat die %1 beim letzten Beenden von Quorvane aufbewahrte(n) Ergebnis(se) aufgenommen: Jedes geprüfte Ergebnis ist gespeichert.</translation>
    </message>
    <message>
        <source>The file %1 holds check results that Quorvane kept when it last ended, but for another data file than %2. None of them were stored.</source>
        <translation>Die Datei %1 enthält Prüfergebnisse, die Quorvane beim letzten Beenden aufbewahrt hat, aber für eine andere Datendatei als %2. Keines davon wurde gespeichert.</translation>
    </message>
    <message>
        <source>The file %1, which holds check results that Quorvane kept when it last ended, cannot be read. None of them were stored.</source>
        <translation>Die Datei %1 mit Prüfergebnissen, die Quorvane beim letzten Beenden aufbewahrt hat, kann nicht gelesen werden. Keines davon wurde gespeichert.</translation>
    </message>
    <message>
        <source>The file %1, which holds check results that Quorvane kept when it last ended, is damaged. None of them were stored.</source>
        <translation>Die Datei %1 mit Prüfergebnissen, die Quorvane beim letzten Beenden aufbewahrt hat, ist beschädigt. Keines davon wurde gespeichert.</translation>
    </message>
    <message>
        <source>Quorvane has left it as it is.</source>
        <translation>Quorvane hat sie unverändert gelassen.</translation>
    </message>
    <message>
        <source>Quorvane has moved it to %1.</source>
        <translation>Quorvane hat sie nach %1 verschoben.</translation>
    </message>
    <message>
        <source>Kept Results Not Stored</source>
        <translation>Aufbewahrte Ergebnisse nicht gespeichert</translation>
    </message>
    <message>
        <source>No report was exported: no report could be written into the folder &lt;b&gt;%1&lt;/b&gt;.</source>
        <translation>Es wurde kein Bericht exportiert: In den Ordner &lt;b&gt;%1&lt;/b&gt; konnte kein Bericht geschrieben werden.</translation>
    </message>
    <message>
        <source>Auto export wrote %1 report(s), but %2 report(s) could not be written into the folder &lt;b&gt;%3&lt;/b&gt;. Do you want to open the report folder?</source>
        <translation>Der automatische Export hat %1 Bericht(e) geschrieben, aber %2 Bericht(e) konnten nicht in den Ordner &lt;b&gt;%3&lt;/b&gt; geschrieben werden. Möchten Sie den Berichtsordner öffnen?</translation>
    </message>
    <message>
        <source>The profiles of &lt;b&gt;%1&lt;/b&gt; were not imported.&lt;br&gt;%2</source>
        <translation>Die Profile aus &lt;b&gt;%1&lt;/b&gt; wurden nicht importiert.&lt;br&gt;%2</translation>
    </message>
    <message>
        <source>%1 report(s) were not written: the history they show could not be read.</source>
        <translation>%1 Bericht(e) wurden nicht geschrieben: Der Verlauf, den sie zeigen, konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>%1 checked result(s) are not in the data file: it is damaged. They are kept in %2 beside it, and Quorvane stores them at a later start that can write into the data file.</source>
        <translation>%1 geprüfte(s) Ergebnis(se) sind nicht in der Datendatei: Diese ist beschädigt. Sie werden in %2 daneben aufbewahrt, und Quorvane speichert sie bei einem späteren Start, der in die Datendatei schreiben kann.</translation>
    </message>
    <message>
        <source>%1 result(s) kept when Quorvane last ended wait beside the data file: it is damaged. They are kept there for a later start that can write into the data file.</source>
        <translation>%1 beim letzten Beenden von Quorvane aufbewahrte(s) Ergebnis(se) warten neben der Datendatei: Diese ist beschädigt. Sie bleiben dort für einen späteren Start aufbewahrt, der in die Datendatei schreiben kann.</translation>
    </message>
    <message>
        <source>Of the %1 result(s) kept when Quorvane last ended, %2 wait beside the data file: it is damaged. They are kept there for a later start that can write into the data file.</source>
        <translation>Von den %1 beim letzten Beenden von Quorvane aufbewahrten Ergebnis(sen) warten %2 neben der Datendatei: Diese ist beschädigt. Sie bleiben dort für einen späteren Start aufbewahrt, der in die Datendatei schreiben kann.</translation>
    </message>
    <message>
        <source>The ranks of the chart could not be read.</source>
        <translation>Die Platzierungen des Diagramms konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The best ranks of the keyword could not be read.</source>
        <translation>Die besten Platzierungen des Suchbegriffs konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The best ranks of the keywords could not be read.</source>
        <translation>Die besten Platzierungen der Suchbegriffe konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Update ended on %1, but %2 result(s) could not be stored in the data file, and %3 result(s) wait beside it: it is damaged. They are kept there for a later start that can write into the data file.</source>
        <translation>Aktualisierung am %1 beendet, aber %2 Ergebnis(se) konnten nicht in der Datendatei gespeichert werden, und %3 Ergebnis(se) warten neben ihr: Diese ist beschädigt. Sie bleiben dort für einen späteren Start aufbewahrt, der in die Datendatei schreiben kann.</translation>
    </message>
    <message>
        <source>Update ended on %1, but %2 result(s) wait beside the data file: it is damaged. They are kept there for a later start that can write into the data file.</source>
        <translation>Aktualisierung am %1 beendet, aber %2 Ergebnis(se) warten neben der Datendatei: Diese ist beschädigt. Sie bleiben dort für einen späteren Start aufbewahrt, der in die Datendatei schreiben kann.</translation>
    </message>
    <message>
        <source>Results wait beside the data file: it is damaged. They are kept there for a later start that can write into the data file.</source>
        <translation>Ergebnisse warten neben der Datendatei: Diese ist beschädigt. Sie bleiben dort für einen späteren Start aufbewahrt, der in die Datendatei schreiben kann.</translation>
    </message>
    <message>
        <source>Results are kept beside the data file for a later start that can write into it. %1</source>
        <translation>Die Ergebnisse werden neben der Datendatei für einen späteren Start aufbewahrt, der in sie schreiben kann. %1</translation>
    </message>
    <message>
        <source>The search engines of the profile could not be read.</source>
        <translation>Die Suchmaschinen des Profils konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The search engines of the group could not be read.</source>
        <translation>Die Suchmaschinen der Gruppe konnten nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>ProfileSession</name>
    <message>
        <source>Damaged Data File</source>
        <translation>Beschädigte Datendatei</translation>
    </message>
</context>
<context>
    <name>ProgramOptions</name>
    <message>
        <source>Options Not Saved</source>
        <translation>Optionen nicht gespeichert</translation>
    </message>
    <message>
        <source>Quorvane could not save the options. %1
The options stay in use until Quorvane ends, but the options file keeps the earlier ones. Save them again (Options, OK) once this is solved.</source>
        <translation>Quorvane konnte die Optionen nicht speichern. %1
Die Optionen bleiben in Gebrauch, bis Quorvane endet, aber die Optionsdatei behält die früheren. Speichern Sie sie erneut (Optionen, OK), sobald das behoben ist.</translation>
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

Klicken Sie auf „Cancel“, um das Programm zu beenden.</translation>
    </message>
    <message>
        <source>The data file %1 does not match the log %2 beside it. An unexpected end of Quorvane left that log, but it belongs to another state of the file: the file was put back from a copy afterwards, or the log is another file's. Folded in, it would damage the file, so Quorvane has changed neither of them.
To go on with the data file as it is, move %2 and %3 away (keep them if you are unsure) and start Quorvane again.

Click Cancel to exit.</source>
        <translation>Die Datendatei %1 passt nicht zum Protokoll %2 daneben. Ein unerwartetes Ende von Quorvane hat dieses Protokoll hinterlassen, doch es gehört zu einem anderen Stand der Datei: Die Datei wurde danach aus einer Kopie zurückgelegt, oder das Protokoll gehört zu einer anderen Datei. Eingearbeitet würde es die Datei beschädigen, daher hat Quorvane keine der beiden verändert.
Um mit der Datendatei so weiterzuarbeiten, wie sie ist, verschieben Sie %2 und %3 an einen anderen Ort (behalten Sie sie, wenn Sie unsicher sind), und starten Sie Quorvane erneut.

Klicken Sie auf „Cancel“, um das Programm zu beenden.</translation>
    </message>
    <message>
        <source>At this start Quorvane folded the log %2, which it had left beside the file when it last ended because it had found the file damaged, into the file, so the file is not as it was before this start. Before you try anything, copy %1 to a safe place as it is now.</source>
        <translation>Bei diesem Start hat Quorvane das Protokoll %2, das es beim letzten Beenden neben der Datei gelassen hatte, weil es die Datei beschädigt vorgefunden hatte, in die Datei eingearbeitet; die Datei ist also nicht mehr so, wie sie vor diesem Start war. Bevor Sie etwas versuchen, kopieren Sie %1 so, wie sie jetzt ist, an einen sicheren Ort.</translation>
    </message>
    <message>
        <source>The data file %1 does not match the log %2 beside it. That log was written to another state of this data file (a copy put back since, or the log of a copy on another computer) or to another data file. Folded in, it would damage the file, so Quorvane has changed neither of them.
</source>
        <translation>Die Datendatei %1 passt nicht zum Protokoll %2 daneben. Dieses Protokoll wurde zu einem anderen Stand dieser Datendatei geschrieben (einer seither zurückgelegten Kopie oder dem Protokoll einer Kopie auf einem anderen Computer) oder zu einer anderen Datendatei. Eingearbeitet würde es die Datei beschädigen, daher hat Quorvane keine der beiden verändert.
</translation>
    </message>
    <message>
        <source>Quorvane cannot complete the data file %1 with the log %2 beside it. SQLite found that the two do not fit together: the log may have been written to another state of this data file (a copy put back since) or to another data file. Quorvane writes nothing more into either of them.
</source>
        <translation>Quorvane kann die Datendatei %1 nicht mit dem Protokoll %2 daneben vervollständigen. SQLite hat festgestellt, dass die beiden nicht zusammenpassen: Das Protokoll wurde vielleicht zu einem anderen Stand dieser Datendatei (einer seither zurückgelegten Kopie) oder zu einer anderen Datendatei geschrieben. Quorvane schreibt in keine der beiden mehr.
</translation>
    </message>
    <message>
        <source>The data file %1 is damaged: a part of it cannot be read. Quorvane writes nothing more into it and shows no rank history that it could read only in part; new check results wait beside it.%4
Quit Quorvane, then put back a copy of your data file (remove any %2 and %3 beside the copy), or move this file away to start with an empty data file, and start Quorvane again.</source>
        <translation>Die Datendatei %1 ist beschädigt: Ein Teil von ihr kann nicht gelesen werden. Quorvane schreibt nichts mehr in sie und zeigt keinen Verlauf der Platzierungen, den es nur zum Teil lesen könnte; neue Prüfergebnisse warten neben ihr.%4
Beenden Sie Quorvane, legen Sie dann eine Kopie Ihrer Datendatei zurück (und entfernen Sie %2 und %3 neben der Kopie, falls vorhanden), oder verschieben Sie diese Datei, um mit einer leeren Datendatei zu beginnen, und starten Sie Quorvane erneut.</translation>
    </message>
    <message>
        <source>The data file %1 is damaged or is not a Quorvane data file. %4
Then put back a copy of your data file (remove any %2 and %3 beside the copy), or move this file away to start with an empty data file, and start Quorvane again.

Click Cancel to exit.</source>
        <translation>Die Datendatei %1 ist beschädigt oder keine Datendatei von Quorvane. %4
Legen Sie dann eine Kopie Ihrer Datendatei zurück (und entfernen Sie %2 und %3 neben der Kopie, falls vorhanden), oder verschieben Sie diese Datei, um mit einer leeren Datendatei zu beginnen, und starten Sie Quorvane erneut.

Klicken Sie auf „Cancel“, um das Programm zu beenden.</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>The report was not written: the history it shows could not be read.</source>
        <translation>Der Bericht wurde nicht geschrieben: Der Verlauf, den er zeigt, konnte nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>ResultWriteQueue</name>
    <message>
        <source>The %1 check result(s) that Quorvane kept when it last ended are in %2 beside the data file. Quorvane has left that file as it is, and stores them at a later start that can write into the data file.</source>
        <translation>Die %1 Prüfergebnis(se), die Quorvane beim letzten Beenden aufbewahrt hat, liegen in %2 neben der Datendatei. Quorvane hat diese Datei unverändert gelassen und speichert sie bei einem späteren Start, der in die Datendatei schreiben kann.</translation>
    </message>
    <message>
        <source>The file %1 beside the data file holds check results that Quorvane kept earlier. Quorvane has left it as it is.</source>
        <translation>Die Datei %1 neben der Datendatei enthält Prüfergebnisse, die Quorvane früher aufbewahrt hat. Quorvane hat sie unverändert gelassen.</translation>
    </message>
</context>
<context>
    <name>SafeFileWriter</name>
    <message>
        <source>the file was not open</source>
        <translation>die Datei war nicht geöffnet</translation>
    </message>
    <message>
        <source>the file on the disk is not what was written</source>
        <translation>die Datei auf dem Datenträger ist nicht das, was geschrieben wurde</translation>
    </message>
</context>
<context>
    <name>SqlDb</name>
    <message>
        <source>Quorvane keeps every checked rank in this file and cannot start while another program holds it. Close that program (or wait until it is done) and start Quorvane again.</source>
        <translation>Quorvane speichert jede geprüfte Platzierung in dieser Datei und kann nicht starten, solange ein anderes Programm sie belegt. Schließen Sie dieses Programm (oder warten Sie, bis es fertig ist) und starten Sie Quorvane erneut.</translation>
    </message>
    <message>
        <source>Quorvane cannot start without writing to its data file %1. Free some room on that disk and start Quorvane again.</source>
        <translation>Quorvane kann nicht starten, ohne in seine Datendatei %1 zu schreiben. Schaffen Sie Platz auf diesem Datenträger und starten Sie Quorvane erneut.</translation>
    </message>
    <message>
        <source>

Click Cancel to exit.</source>
        <translation>

Klicken Sie auf „Cancel“, um das Programm zu beenden.</translation>
    </message>
    <message>
        <source>The data file %1 is read-only.
Quorvane keeps every checked rank in this file and cannot work without writing to it. Make the file writable again (for example with &quot;chmod u+w&quot;) and start Quorvane again.

Click Cancel to exit.</source>
        <translation>Die Datendatei %1 ist schreibgeschützt.
Quorvane speichert jede geprüfte Platzierung in dieser Datei und kann nicht arbeiten, ohne in sie zu schreiben. Machen Sie die Datei wieder beschreibbar (zum Beispiel mit „chmod u+w“) und starten Sie Quorvane erneut.

Klicken Sie auf „Cancel“, um das Programm zu beenden.</translation>
    </message>
    <message>
        <source>The folder %1 that holds the data file is read-only.
Quorvane writes every checked rank through a log that it keeps beside the data file in this folder, and cannot work without it. Make the folder writable again (for example with &quot;chmod u+w&quot;) and start Quorvane again.

Click Cancel to exit.</source>
        <translation>Der Ordner %1, der die Datendatei enthält, ist schreibgeschützt.
Quorvane schreibt jede geprüfte Platzierung über ein Protokoll, das es neben der Datendatei in diesem Ordner führt, und kann ohne es nicht arbeiten. Machen Sie den Ordner wieder beschreibbar (zum Beispiel mit „chmod u+w“) und starten Sie Quorvane erneut.

Klicken Sie auf „Cancel“, um das Programm zu beenden.</translation>
    </message>
    <message>
        <source>Quorvane is completing the data file with the log it left beside it when it last ended... please wait...</source>
        <translation>Quorvane vervollständigt die Datendatei mit dem Protokoll, das es beim letzten Beenden daneben gelassen hat ... bitte warten ...</translation>
    </message>
    <message>
        <source>Start Quorvane again.</source>
        <translation>Starten Sie Quorvane erneut.</translation>
    </message>
</context>
<context>
    <name>StoreProblem</name>
    <message>
        <source>The file %1 is in use by another program.</source>
        <translation>Die Datei %1 wird von einem anderen Programm verwendet.</translation>
    </message>
    <message>
        <source>The disk that holds the folder %1 is full.</source>
        <translation>Der Datenträger mit dem Ordner %1 ist voll.</translation>
    </message>
    <message>
        <source>The file %1 cannot be written.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The file %1 is damaged.</source>
        <translation>Die Datei %1 ist beschädigt.</translation>
    </message>
    <message>
        <source>it is in use by another program</source>
        <translation>sie wird von einem anderen Programm verwendet</translation>
    </message>
    <message>
        <source>its disk is full</source>
        <translation>ihr Datenträger ist voll</translation>
    </message>
    <message>
        <source>it is damaged</source>
        <translation>sie ist beschädigt</translation>
    </message>
    <message>
        <source>it cannot be written</source>
        <translation>sie kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Quorvane itself is reading the file %1 at this moment (for a report, an export or one of its windows); it can take changes again as soon as that read ends.</source>
        <translation>Quorvane selbst liest gerade die Datei %1 (für einen Bericht, einen Export oder eines seiner Fenster); sie kann Änderungen wieder aufnehmen, sobald dieses Lesen endet.</translation>
    </message>
    <message>
        <source>Quorvane itself is reading it at this moment</source>
        <translation>Quorvane selbst liest sie gerade</translation>
    </message>
</context>
</TS>
