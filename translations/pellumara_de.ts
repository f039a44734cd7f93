<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>Die Datei %1 existiert bereits.
Soll sie überschrieben werden?</translation>
    </message>
</context>
<context>
    <name>SaveAsDialog</name>
    <message>
        <source>Save rendered picture as...</source>
        <translation>Gerendertes Bild speichern unter...</translation>
    </message>
    <message>
        <source>Bitmap files (*.bmp)</source>
        <translation>Bitmap-Dateien (*.bmp)</translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation>PNG-Bild (*.png)</translation>
    </message>
</context>
<context>
    <name>ThumbnailPane</name>
    <message>
        <source>Column %1</source>
        <translation>Spalte %1</translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation>Zeile %1</translation>
    </message>
</context>
<context>
    <name>frmCatalog</name>
    <message>
        <source>The catalog can hold at most %1 pictures. It holds %2 now, and these ranges would add %3 more, so none were added.</source>
        <translation>Der Katalog kann höchstens %1 Bilder aufnehmen. Er enthält jetzt %2, und diese Bereiche würden %3 weitere hinzufügen, daher wurde keines hinzugefügt.</translation>
    </message>
    <message>
        <source>The catalog can hold at most %1 pictures. It holds %2 now, and these ranges would have added %3, so %4 of them were added and the rest were not.</source>
        <translation>Der Katalog kann höchstens %1 Bilder aufnehmen. Er enthält jetzt %2, und diese Bereiche hätten %3 hinzugefügt; %4 davon wurden hinzugefügt, der Rest nicht.</translation>
    </message>
    <message>
        <source>

Press &quot;Unload Pictures&quot; to empty the catalog, or choose smaller ranges.</source>
        <translation>

Drücken Sie „Bilder entladen“, um den Katalog zu leeren, oder wählen Sie kleinere Bereiche.</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Pellumara Generator</source>
        <translation>Pellumara-Generator</translation>
    </message>
    <message>
        <source>%1 from</source>
        <translation>%1 von</translation>
    </message>
    <message>
        <source>%1 to</source>
        <translation>%1 bis</translation>
    </message>
    <message>
        <source>%1 style %2</source>
        <translation>%1 Stil %2</translation>
    </message>
    <message>
        <source>Select Picture</source>
        <translation>Bild auswählen</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>full</source>
        <translation>voll</translation>
    </message>
    <message>
        <source>style %1</source>
        <translation>Stil %1</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a channel and its style</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between the channels of a combination</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Miniaturen</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Thumbnail template</source>
        <translation>Miniaturvorlage</translation>
    </message>
    <message>
        <source>FROM</source>
        <translation>von</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>TO</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>R A N G E</source>
        <translation>S P A N N E</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Spanne</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Erzeugen</translation>
    </message>
    <message>
        <source>Unload Pictures</source>
        <translation>Bilder entladen</translation>
    </message>
    <message>
        <source>Thumbnail %1, combination %2</source>
        <translation>Miniatur %1, Kombination %2</translation>
    </message>
    <message>
        <source>Thumbnail %1</source>
        <translation>Miniatur %1</translation>
    </message>
    <message>
        <source>Generating...</source>
        <translation>Erzeugen...</translation>
    </message>
    <message>
        <source>picture information</source>
        <translation>Bildinformation</translation>
    </message>
    <message>
        <source>picture no.</source>
        <translation>Bild Nr.</translation>
    </message>
    <message>
        <source>. combination serial:</source>
        <translation>. Kombinationsnummer:</translation>
    </message>
</context>
<context>
    <name>frmLargeRender</name>
    <message>
        <source>Set as Desktop Background</source>
        <translation>Als Hintergrundbild festlegen</translation>
    </message>
    <message>
        <source>Render</source>
        <translation>Gerendertes Bild</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Aktionen</translation>
    </message>
    <message>
        <source>&amp;Save As...</source>
        <translation>&amp;Speichern unter...</translation>
    </message>
    <message>
        <source>Back To Catalog</source>
        <translation>Zurück zum Katalog</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Set as &amp;Desktop Background</source>
        <translation>Als &amp;Hintergrundbild festlegen</translation>
    </message>
    <message>
        <source>Rendered picture</source>
        <translation>Gerendertes Bild</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Combination %1, %2 by %3 pixels</source>
        <translation>Kombination %1, %2 mal %3 Pixel</translation>
    </message>
    <message>
        <source>Rendered picture, %1</source>
        <translation>Gerendertes Bild, %1</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Speichern...</translation>
    </message>
    <message>
        <source>Confirm Quit</source>
        <translation>Verwerfen bestätigen</translation>
    </message>
    <message>
        <source>You didn&apos;t save your current picture. Do you want to toss it?</source>
        <translation>Sie haben Ihr aktuelles Bild nicht gespeichert. Wollen Sie es verwerfen?</translation>
    </message>
    <message>
        <source>Cannot make the folder %1 for the picture.</source>
        <translation>Der Ordner %1 für das Bild kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>There is no free name for the picture in %1.</source>
        <translation>In %1 ist kein Name für das Bild mehr frei.</translation>
    </message>
    <message>
        <source> (%1)</source>
        <comment>the desktop&apos;s reason</comment>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>The picture %1 is now the desktop background.</source>
        <translation>Das Bild %1 ist jetzt das Hintergrundbild.</translation>
    </message>
    <message>
        <source>The desktop background was not changed: the request was cancelled. The picture is saved as %1.</source>
        <translation>Das Hintergrundbild wurde nicht geändert: Die Anfrage wurde abgebrochen. Das Bild ist als %1 gespeichert.</translation>
    </message>
    <message>
        <source>The desktop refused to change its background%1. The picture is saved as %2.</source>
        <translation>Die Arbeitsumgebung hat es abgelehnt, ihr Hintergrundbild zu ändern%1. Das Bild ist als %2 gespeichert.</translation>
    </message>
    <message>
        <source>This desktop offers no way for programs to set its background: no desktop portal with a Wallpaper service answers%1. The picture is saved as %2; your desktop&apos;s settings can make it the background.</source>
        <translation>Diese Arbeitsumgebung bietet Programmen keinen Weg, ihr Hintergrundbild festzulegen: Kein Desktop-Portal mit einem Wallpaper-Dienst antwortet%1. Das Bild ist als %2 gespeichert; in den Einstellungen Ihrer Arbeitsumgebung können Sie es zum Hintergrundbild machen.</translation>
    </message>
    <message>
        <source>The desktop did not answer within %1 seconds, so the background was probably not changed. The picture is saved as %2.</source>
        <translation>Die Arbeitsumgebung hat nicht innerhalb von %1 Sekunden geantwortet, daher wurde das Hintergrundbild wahrscheinlich nicht geändert. Das Bild ist als %2 gespeichert.</translation>
    </message>
    <message>
        <source>Picture saved as %1</source>
        <translation>Bild gespeichert als %1</translation>
    </message>
    <message>
        <source>Picture copied</source>
        <translation>Bild kopiert</translation>
    </message>
</context>
<context>
    <name>frmProgress</name>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Drawing...</source>
        <translation>Zeichnen...</translation>
    </message>
</context>
<context>
    <name>frmSelectSize</name>
    <message>
        <source>Select Render Size</source>
        <translation>Bildgröße wählen</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Screen width</source>
        <translation>Bildschirm</translation>
    </message>
    <message>
        <source>Other:</source>
        <translation>Wert:</translation>
    </message>
    <message>
        <source>Other width</source>
        <translation>Andere Breite</translation>
    </message>
    <message>
        <source>Width in pixels</source>
        <translation>Breite in Pixeln</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Screen height</source>
        <translation>Bildschirm</translation>
    </message>
    <message>
        <source>Other height</source>
        <translation>Andere Höhe</translation>
    </message>
    <message>
        <source>Height in pixels</source>
        <translation>Höhe in Pixeln</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Render Size</source>
        <translation>Bildgröße</translation>
    </message>
</context>
<context>
    <name>imagefile</name>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>%1 kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>There is no picture to write.</source>
        <translation>Es gibt kein Bild zu schreiben.</translation>
    </message>
    <message>
        <source>The device is not open for writing.</source>
        <translation>Das Gerät ist nicht zum Schreiben geöffnet.</translation>
    </message>
    <message>
        <source>Cannot make the folder %1.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>it is a terminal; send it to a file or a pipe.</source>
        <translation>es ist ein Terminal; leiten Sie es in eine Datei oder eine Pipe.</translation>
    </message>
    <message>
        <source>it was replaced while it was being saved.</source>
        <translation>es wurde ersetzt, während es gespeichert wurde.</translation>
    </message>
    <message>
        <source>it is a block device (a disk or a part of one), which a picture would overwrite.</source>
        <translation>es ist ein Blockgerät (ein Datenträger oder ein Teil davon), das ein Bild überschreiben würde.</translation>
    </message>
    <message>
        <source>it is a socket, which cannot be opened as a file.</source>
        <translation>es ist ein Socket, der sich nicht als Datei öffnen lässt.</translation>
    </message>
    <message>
        <source>it is neither a file nor a stream.</source>
        <translation>es ist weder eine Datei noch ein Datenstrom.</translation>
    </message>
    <message>
        <source>it is open only for reading.</source>
        <translation>es ist nur zum Lesen geöffnet.</translation>
    </message>
    <message>
        <source>it is a FIFO that no program reads from.</source>
        <translation>es ist eine FIFO, aus der kein Programm liest.</translation>
    </message>
    <message>
        <source>it names a file that has been deleted, where the picture would be lost.</source>
        <translation>es bezeichnet eine gelöschte Datei, in der das Bild verloren ginge.</translation>
    </message>
    <message>
        <source>it is a symlink to nothing that another user made in a shared folder; no new file is made where it points.</source>
        <translation>es ist eine ins Leere zeigende symbolische Verknüpfung, die ein anderer Benutzer in einem gemeinsamen Ordner angelegt hat; dort, wohin sie zeigt, wird keine neue Datei angelegt.</translation>
    </message>
</context>
<context>
    <name>rendersize</name>
    <message>
        <source>Width and height can each be 1 to %1 pixels, and a picture can have at most %2 pixels (%3 x %3).</source>
        <translation>Breite und Höhe können je 1 bis %1 Pixel betragen, und ein Bild kann höchstens %2 Pixel haben (%3 x %3).</translation>
    </message>
    <message>
        <source>The width is not a number.</source>
        <translation>Die Breite ist keine Zahl.</translation>
    </message>
    <message>
        <source>The width is far below 1 pixel.</source>
        <translation>Die Breite liegt weit unter 1 Pixel.</translation>
    </message>
    <message>
        <source>A width of %1 pixels is too small.</source>
        <translation>Eine Breite von %1 Pixeln ist zu klein.</translation>
    </message>
    <message>
        <source>The width is far too large.</source>
        <translation>Die Breite ist viel zu groß.</translation>
    </message>
    <message>
        <source>A width of %1 pixels is too large.</source>
        <translation>Eine Breite von %1 Pixeln ist zu groß.</translation>
    </message>
    <message>
        <source>The height is not a number.</source>
        <translation>Die Höhe ist keine Zahl.</translation>
    </message>
    <message>
        <source>The height is far below 1 pixel.</source>
        <translation>Die Höhe liegt weit unter 1 Pixel.</translation>
    </message>
    <message>
        <source>A height of %1 pixels is too small.</source>
        <translation>Eine Höhe von %1 Pixeln ist zu klein.</translation>
    </message>
    <message>
        <source>The height is far too large.</source>
        <translation>Die Höhe ist viel zu groß.</translation>
    </message>
    <message>
        <source>A height of %1 pixels is too large.</source>
        <translation>Eine Höhe von %1 Pixeln ist zu groß.</translation>
    </message>
    <message>
        <source>A picture of %1 x %2 pixels is too large.</source>
        <translation>Ein Bild von %1 x %2 Pixeln ist zu groß.</translation>
    </message>
    <message>
        <source>There is not enough memory for a picture of %1 x %2 pixels. </source>
        <translation>Für ein Bild von %1 x %2 Pixeln ist nicht genug Speicher frei. </translation>
    </message>
</context>
</TS>
