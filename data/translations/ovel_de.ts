<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Errors</name>
    <message>
        <source>Floating point overflow</source>
        <translation>Gleitkommaüberlauf</translation>
    </message>
    <message>
        <source>The files are too large to add up</source>
        <translation>Die Gesamtgröße der Dateien ist zu groß</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. Is a directory</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden. Sie ist ein Ordner</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. Is a named pipe</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden. Sie ist eine benannte Pipe</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. Is a socket</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden. Sie ist ein Socket</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. Is a character device</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden. Sie ist ein zeichenorientiertes Gerät</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. Is a block device</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden. Sie ist ein blockorientiertes Gerät</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. Is not a regular file</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden. Sie ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <source>Could not open the web browser for &quot;%1&quot;</source>
        <translation>Der Webbrowser konnte für „%1“ nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Could not open the mail program for &quot;%1&quot;</source>
        <translation>Das E-Mail-Programm konnte für „%1“ nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>In %1 kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>TListingCopy</name>
    <message>
        <source>&amp;Copy Number</source>
        <translation>Zahl &amp;kopieren</translation>
    </message>
    <message>
        <source>Copy Number Without &amp;Grouping</source>
        <translation>Zahl ohne &amp;Tausendertrennung kopieren</translation>
    </message>
    <message>
        <source>Copy &amp;Listing</source>
        <translation>&amp;Liste kopieren</translation>
    </message>
</context>
<context>
    <name>TdpNumSpinEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Slim</source>
        <translation>&amp;Kompakt</translation>
    </message>
    <message>
        <source>S&amp;tay On Top</source>
        <translation>Immer im &amp;Vordergrund</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>Slim</source>
        <translation>Kompakt</translation>
    </message>
    <message>
        <source>Stay On Top</source>
        <translation>Immer im Vordergrund</translation>
    </message>
    <message>
        <source>Staying on top is up to the compositor here.</source>
        <translation>Den Vordergrund bestimmt hier der Compositor.</translation>
    </message>
    <message>
        <source>ABOUT_LANGUAGE_ROW</source>
        <comment>the About dialog&apos;s language row: 0 English, 1 Swedish, 2 German</comment>
        <translation>2</translation>
    </message>
</context>
<context>
    <name>TfrmOvel</name>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Fixed Format</source>
        <translation>Feste Nachkommastellen</translation>
    </message>
    <message>
        <source>Conversions</source>
        <translation>Umrechnungen</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Enter a value, or drop file(s) to convert denomination.</source>
        <translation>Wert eingeben oder Dateien ablegen, um die Größe umzurechnen.</translation>
    </message>
    <message>
        <source>bit</source>
        <translation>Bit</translation>
    </message>
    <message>
        <source>kilobit</source>
        <translation>Kilobit</translation>
    </message>
    <message>
        <source>megabit</source>
        <translation>Megabit</translation>
    </message>
    <message>
        <source>gigabit</source>
        <translation>Gigabit</translation>
    </message>
    <message>
        <source>terabit</source>
        <translation>Terabit</translation>
    </message>
    <message>
        <source>petabit</source>
        <translation>Petabit</translation>
    </message>
    <message>
        <source>exabit</source>
        <translation>Exabit</translation>
    </message>
    <message>
        <source>byte</source>
        <translation>Byte</translation>
    </message>
    <message>
        <source>kilobyte</source>
        <translation>Kilobyte</translation>
    </message>
    <message>
        <source>megabyte</source>
        <translation>Megabyte</translation>
    </message>
    <message>
        <source>gigabyte</source>
        <translation>Gigabyte</translation>
    </message>
    <message>
        <source>terabyte</source>
        <translation>Terabyte</translation>
    </message>
    <message>
        <source>petabyte</source>
        <translation>Petabyte</translation>
    </message>
    <message>
        <source>exabyte</source>
        <translation>Exabyte</translation>
    </message>
    <message>
        <source>&amp;Units</source>
        <translation>&amp;Einheiten</translation>
    </message>
    <message>
        <source>&amp;Binary (1024, KB)</source>
        <translation>&amp;Binär (1024, KB)</translation>
    </message>
    <message>
        <source>&amp;IEC (1024, KiB)</source>
        <translation>&amp;IEC (1024, KiB)</translation>
    </message>
    <message>
        <source>&amp;Decimal (1000, kB)</source>
        <translation>&amp;Dezimal (1000, kB)</translation>
    </message>
    <message>
        <source>Units: %1</source>
        <translation>Einheiten: %1</translation>
    </message>
    <message>
        <source>Clear value</source>
        <translation>Wert löschen</translation>
    </message>
    <message>
        <source>Not a number here; the decimal separator is &quot;%1&quot;.</source>
        <translation>Keine Zahl; das Dezimaltrennzeichen ist hier „%1“.</translation>
    </message>
    <message>
        <source>Not a number here; only whole numbers are read.</source>
        <translation>Keine Zahl; hier werden nur ganze Zahlen gelesen.</translation>
    </message>
    <message>
        <source>The number is out of range.</source>
        <translation>Die Zahl liegt außerhalb des Bereichs.</translation>
    </message>
    <message>
        <source>kibibit</source>
        <translation>Kibibit</translation>
    </message>
    <message>
        <source>mebibit</source>
        <translation>Mebibit</translation>
    </message>
    <message>
        <source>gibibit</source>
        <translation>Gibibit</translation>
    </message>
    <message>
        <source>tebibit</source>
        <translation>Tebibit</translation>
    </message>
    <message>
        <source>pebibit</source>
        <translation>Pebibit</translation>
    </message>
    <message>
        <source>exbibit</source>
        <translation>Exbibit</translation>
    </message>
    <message>
        <source>kibibyte</source>
        <translation>Kibibyte</translation>
    </message>
    <message>
        <source>mebibyte</source>
        <translation>Mebibyte</translation>
    </message>
    <message>
        <source>gibibyte</source>
        <translation>Gibibyte</translation>
    </message>
    <message>
        <source>tebibyte</source>
        <translation>Tebibyte</translation>
    </message>
    <message>
        <source>pebibyte</source>
        <translation>Pebibyte</translation>
    </message>
    <message>
        <source>exbibyte</source>
        <translation>Exbibyte</translation>
    </message>
    <message>
        <source>kilobit (SI)</source>
        <translation>Kilobit (SI)</translation>
    </message>
    <message>
        <source>megabit (SI)</source>
        <translation>Megabit (SI)</translation>
    </message>
    <message>
        <source>gigabit (SI)</source>
        <translation>Gigabit (SI)</translation>
    </message>
    <message>
        <source>terabit (SI)</source>
        <translation>Terabit (SI)</translation>
    </message>
    <message>
        <source>petabit (SI)</source>
        <translation>Petabit (SI)</translation>
    </message>
    <message>
        <source>exabit (SI)</source>
        <translation>Exabit (SI)</translation>
    </message>
    <message>
        <source>kilobyte (SI)</source>
        <translation>Kilobyte (SI)</translation>
    </message>
    <message>
        <source>megabyte (SI)</source>
        <translation>Megabyte (SI)</translation>
    </message>
    <message>
        <source>gigabyte (SI)</source>
        <translation>Gigabyte (SI)</translation>
    </message>
    <message>
        <source>terabyte (SI)</source>
        <translation>Terabyte (SI)</translation>
    </message>
    <message>
        <source>petabyte (SI)</source>
        <translation>Petabyte (SI)</translation>
    </message>
    <message>
        <source>exabyte (SI)</source>
        <translation>Exabyte (SI)</translation>
    </message>
    <message>
        <source>Clear the value and the listing</source>
        <translation>Wert und Liste leeren</translation>
    </message>
    <message>
        <source>The unit of the value typed</source>
        <translation>Die Einheit des eingegebenen Werts</translation>
    </message>
    <message>
        <source>Two decimals and grouped digits; off: up to 15 significant digits</source>
        <translation>Zwei Nachkommastellen mit Tausendertrennung; aus: bis zu 15 gültige Ziffern</translation>
    </message>
</context>
<context>
    <name>TqvAboutForm</name>
    <message>
        <source>Dedicated to Tamara, who counted every byte</source>
        <translation>Tamara gewidmet, die jedes Byte gezählt hat</translation>
    </message>
</context>
</TS>
