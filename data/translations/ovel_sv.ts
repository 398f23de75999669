<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE" sourcelanguage="en">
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
    <message>
        <source>Cannot open file &quot;%1&quot;. Is a directory</source>
        <translation>Kan inte öppna filen ”%1”. Det är en mapp</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. Is a named pipe</source>
        <translation>Kan inte öppna filen ”%1”. Det är ett namngivet rör</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. Is a socket</source>
        <translation>Kan inte öppna filen ”%1”. Det är ett uttag (socket)</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. Is a character device</source>
        <translation>Kan inte öppna filen ”%1”. Det är en teckenenhet</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. Is a block device</source>
        <translation>Kan inte öppna filen ”%1”. Det är en blockenhet</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. Is not a regular file</source>
        <translation>Kan inte öppna filen ”%1”. Det är ingen vanlig fil</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Kan inte öppna filen ”%1”. %2</translation>
    </message>
    <message>
        <source>Could not open the web browser for &quot;%1&quot;</source>
        <translation>Kunde inte öppna webbläsaren för ”%1”</translation>
    </message>
    <message>
        <source>Could not open the mail program for &quot;%1&quot;</source>
        <translation>Kunde inte öppna e-postprogrammet för ”%1”</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Kan inte skriva till %1</translation>
    </message>
</context>
<context>
    <name>TListingCopy</name>
    <message>
        <source>&amp;Copy Number</source>
        <translation>&amp;Kopiera tal</translation>
    </message>
    <message>
        <source>Copy Number Without &amp;Grouping</source>
        <translation>Kopiera tal utan &amp;gruppering</translation>
    </message>
    <message>
        <source>Copy &amp;Listing</source>
        <translation>Kopiera &amp;listan</translation>
    </message>
</context>
<context>
    <name>TdpNumSpinEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Ångra</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Gör om</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Klipp &amp;ut</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopiera</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Klistra &amp;in</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Ta bort</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Markera allt</translation>
    </message>
</context>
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
        <translation>&amp;Kompakt</translation>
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
        <translation>Kompakt</translation>
    </message>
    <message>
        <source>Stay On Top</source>
        <translation>Alltid överst</translation>
    </message>
    <message>
        <source>Staying on top is up to the compositor here.</source>
        <translation>Om fönstret hålls överst avgör fönsterhanteraren här.</translation>
    </message>
    <message>
        <source>ABOUT_LANGUAGE_ROW</source>
        <comment>the About dialog&apos;s language row: 0 English, 1 Swedish, 2 German</comment>
        <translation>1</translation>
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
        <translation>Fasta decimaler</translation>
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
        <translation>Skriv ett värde, eller släpp fil(er) för att räkna om storleken.</translation>
    </message>
    <message>
        <source>bit</source>
        <translation>bit</translation>
    </message>
    <message>
        <source>kilobit</source>
        <translation>kilobit</translation>
    </message>
    <message>
        <source>megabit</source>
        <translation>megabit</translation>
    </message>
    <message>
        <source>gigabit</source>
        <translation>gigabit</translation>
    </message>
    <message>
        <source>terabit</source>
        <translation>terabit</translation>
    </message>
    <message>
        <source>petabit</source>
        <translation>petabit</translation>
    </message>
    <message>
        <source>exabit</source>
        <translation>exabit</translation>
    </message>
    <message>
        <source>byte</source>
        <translation>byte</translation>
    </message>
    <message>
        <source>kilobyte</source>
        <translation>kilobyte</translation>
    </message>
    <message>
        <source>megabyte</source>
        <translation>megabyte</translation>
    </message>
    <message>
        <source>gigabyte</source>
        <translation>gigabyte</translation>
    </message>
    <message>
        <source>terabyte</source>
        <translation>terabyte</translation>
    </message>
    <message>
        <source>petabyte</source>
        <translation>petabyte</translation>
    </message>
    <message>
        <source>exabyte</source>
        <translation>exabyte</translation>
    </message>
    <message>
        <source>&amp;Units</source>
        <translation>&amp;Enheter</translation>
    </message>
    <message>
        <source>&amp;Binary (1024, KB)</source>
        <translation>&amp;Binära (1024, KB)</translation>
    </message>
    <message>
        <source>&amp;IEC (1024, KiB)</source>
        <translation>&amp;IEC (1024, KiB)</translation>
    </message>
    <message>
        <source>&amp;Decimal (1000, kB)</source>
        <translation>&amp;Decimala (1000, kB)</translation>
    </message>
    <message>
        <source>Units: %1</source>
        <translation>Enheter: %1</translation>
    </message>
    <message>
        <source>Clear value</source>
        <translation>Töm värdet</translation>
    </message>
    <message>
        <source>Not a number here; the decimal separator is &quot;%1&quot;.</source>
        <translation>Inget tal här; decimaltecknet är ”%1”.</translation>
    </message>
    <message>
        <source>Not a number here; only whole numbers are read.</source>
        <translation>Inget tal här; bara heltal läses.</translation>
    </message>
    <message>
        <source>The number is out of range.</source>
        <translation>Talet ligger utanför intervallet.</translation>
    </message>
    <message>
        <source>kibibit</source>
        <translation>kibibit</translation>
    </message>
    <message>
        <source>mebibit</source>
        <translation>mebibit</translation>
    </message>
    <message>
        <source>gibibit</source>
        <translation>gibibit</translation>
    </message>
    <message>
        <source>tebibit</source>
        <translation>tebibit</translation>
    </message>
    <message>
        <source>pebibit</source>
        <translation>pebibit</translation>
    </message>
    <message>
        <source>exbibit</source>
        <translation>exbibit</translation>
    </message>
    <message>
        <source>kibibyte</source>
        <translation>kibibyte</translation>
    </message>
    <message>
        <source>mebibyte</source>
        <translation>mebibyte</translation>
    </message>
    <message>
        <source>gibibyte</source>
        <translation>gibibyte</translation>
    </message>
    <message>
        <source>tebibyte</source>
        <translation>tebibyte</translation>
    </message>
    <message>
        <source>pebibyte</source>
        <translation>pebibyte</translation>
    </message>
    <message>
        <source>exbibyte</source>
        <translation>exbibyte</translation>
    </message>
    <message>
        <source>kilobit (SI)</source>
        <translation>kilobit (SI)</translation>
    </message>
    <message>
        <source>megabit (SI)</source>
        <translation>megabit (SI)</translation>
    </message>
    <message>
        <source>gigabit (SI)</source>
        <translation>gigabit (SI)</translation>
    </message>
    <message>
        <source>terabit (SI)</source>
        <translation>terabit (SI)</translation>
    </message>
    <message>
        <source>petabit (SI)</source>
        <translation>petabit (SI)</translation>
    </message>
    <message>
        <source>exabit (SI)</source>
        <translation>exabit (SI)</translation>
    </message>
    <message>
        <source>kilobyte (SI)</source>
        <translation>kilobyte (SI)</translation>
    </message>
    <message>
        <source>megabyte (SI)</source>
        <translation>megabyte (SI)</translation>
    </message>
    <message>
        <source>gigabyte (SI)</source>
        <translation>gigabyte (SI)</translation>
    </message>
    <message>
        <source>terabyte (SI)</source>
        <translation>terabyte (SI)</translation>
    </message>
    <message>
        <source>petabyte (SI)</source>
        <translation>petabyte (SI)</translation>
    </message>
    <message>
        <source>exabyte (SI)</source>
        <translation>exabyte (SI)</translation>
    </message>
    <message>
        <source>Clear the value and the listing</source>
        <translation>Töm värdet och listan</translation>
    </message>
    <message>
        <source>The unit of the value typed</source>
        <translation>Enheten för det inskrivna värdet</translation>
    </message>
    <message>
        <source>Two decimals and grouped digits; off: up to 15 significant digits</source>
        <translation>Två decimaler och grupperade siffror; av: upp till 15 värdesiffror</translation>
    </message>
</context>
<context>
    <name>TqvAboutForm</name>
    <message>
        <source>Dedicated to Tamara, who counted every byte</source>
        <translation>Tillägnad Tamara, som räknade varje byte</translation>
    </message>
</context>
</TS>
