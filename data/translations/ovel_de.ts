<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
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
        <translation>&amp;Schmal</translation>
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
        <translation>Schmal</translation>
    </message>
    <message>
        <source>Stay On Top</source>
        <translation>Immer im Vordergrund</translation>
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
        <translation>Festes Format</translation>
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
        <translation>Geben Sie einen Wert ein oder ziehen Sie Dateien hierher, um die Einheit umzurechnen.</translation>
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
</context>
<context>
    <name>Errors</name>
    <message>
        <source>Floating point overflow</source>
        <translation>Gleitkommaüberlauf</translation>
    </message>
    <message>
        <source>The files are too large to add up</source>
        <translation>Die Dateien sind zu groß, um ihre Größen zu addieren</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
</TS>
