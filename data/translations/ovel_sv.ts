<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE" sourcelanguage="en">
<context>
    <name>TfrmMain</name>
    <message>
        <source>Options</source>
        <translation>Alternativ</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Arkiv</translation>
    </message>
    <message>
        <source>&amp;Slim</source>
        <translation>&amp;Smal</translation>
    </message>
    <message>
        <source>S&amp;tay On Top</source>
        <translation>A&amp;lltid överst</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>A&amp;vsluta</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hjälp</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Om...</translation>
    </message>
    <message>
        <source>Slim</source>
        <translation>Smal</translation>
    </message>
    <message>
        <source>Stay On Top</source>
        <translation>Alltid överst</translation>
    </message>
</context>
<context>
    <name>TfrmOvel</name>
    <message>
        <source>Unit</source>
        <translation>Enhet</translation>
    </message>
    <message>
        <source>Fixed Format</source>
        <translation>Fast format</translation>
    </message>
    <message>
        <source>Conversions</source>
        <translation>Omräkningar</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Värde</translation>
    </message>
    <message>
        <source>Enter a value, or drop file(s) to convert denomination.</source>
        <translation>Skriv ett värde, eller släpp fil(er) för att räkna om enheten.</translation>
    </message>
    <message>
        <source>Bit        b</source>
        <translation>Bit        b</translation>
    </message>
    <message>
        <source>Kilobit   Kb</source>
        <translation>Kilobit   Kb</translation>
    </message>
    <message>
        <source>Megabit   Mb</source>
        <translation>Megabit   Mb</translation>
    </message>
    <message>
        <source>Gigabit   Gb</source>
        <translation>Gigabit   Gb</translation>
    </message>
    <message>
        <source>Terabit   Tb</source>
        <translation>Terabit   Tb</translation>
    </message>
    <message>
        <source>Petabit   Pb</source>
        <translation>Petabit   Pb</translation>
    </message>
    <message>
        <source>Exabit    Eb</source>
        <translation>Exabit    Eb</translation>
    </message>
    <message>
        <source>Byte       B</source>
        <translation>Byte       B</translation>
    </message>
    <message>
        <source>Kilobyte  KB</source>
        <translation>Kilobyte  KB</translation>
    </message>
    <message>
        <source>Megabyte  MB</source>
        <translation>Megabyte  MB</translation>
    </message>
    <message>
        <source>Gigabyte  GB</source>
        <translation>Gigabyte  GB</translation>
    </message>
    <message>
        <source>Terabyte  TB</source>
        <translation>Terabyte  TB</translation>
    </message>
    <message>
        <source>Petabyte  PB</source>
        <translation>Petabyte  PB</translation>
    </message>
    <message>
        <source>Exabyte   EB</source>
        <translation>Exabyte   EB</translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>Floating point overflow</source>
        <translation>Flyttalsspill</translation>
    </message>
    <message>
        <source>The files are too large to add up</source>
        <translation>Filerna är för stora för att läggas ihop</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Okänt fel</translation>
    </message>
</context>
</TS>
