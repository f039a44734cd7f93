<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>Le fichier %1 existe déjà.
Voulez-vous l&apos;écraser ?</translation>
    </message>
</context>
<context>
    <name>SaveAsDialog</name>
    <message>
        <source>Save rendered picture as...</source>
        <translation>Enregistrer l&apos;image rendue sous...</translation>
    </message>
    <message>
        <source>Bitmap files (*.bmp)</source>
        <translation>Fichiers bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation>Image PNG (*.png)</translation>
    </message>
</context>
<context>
    <name>ThumbnailPane</name>
    <message>
        <source>Column %1</source>
        <translation>Colonne %1</translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation>Ligne %1</translation>
    </message>
</context>
<context>
    <name>frmCatalog</name>
    <message>
        <source>The catalog can hold at most %1 pictures. It holds %2 now, and these ranges would add %3 more, so none were added.</source>
        <translation>Le catalogue peut contenir au plus %1 images. Il en contient %2 maintenant, et ces plages en ajouteraient %3 de plus : aucune n&apos;a donc été ajoutée.</translation>
    </message>
    <message>
        <source>The catalog can hold at most %1 pictures. It holds %2 now, and these ranges would have added %3, so %4 of them were added and the rest were not.</source>
        <translation>Le catalogue peut contenir au plus %1 images. Il en contient %2 maintenant, et ces plages en auraient ajouté %3 : %4 d&apos;entre elles ont été ajoutées, les autres non.</translation>
    </message>
    <message>
        <source>

Press &quot;Unload Pictures&quot; to empty the catalog, or choose smaller ranges.</source>
        <translation>

Appuyez sur « Vider le catalogue » pour vider le catalogue, ou choisissez des plages plus petites.</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>Pellumara Generator</source>
        <translation>Générateur Pellumara</translation>
    </message>
    <message>
        <source>%1 from</source>
        <translation>%1 de</translation>
    </message>
    <message>
        <source>%1 to</source>
        <translation>%1 à</translation>
    </message>
    <message>
        <source>%1 style %2</source>
        <translation>%1 style %2</translation>
    </message>
    <message>
        <source>Select Picture</source>
        <translation>Choisir une image</translation>
    </message>
    <message>
        <source>off</source>
        <translation>éteint</translation>
    </message>
    <message>
        <source>full</source>
        <translation>plein</translation>
    </message>
    <message>
        <source>style %1</source>
        <translation>style %1</translation>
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
        <translation>Miniatures</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Thumbnail template</source>
        <translation>Modèle de miniature</translation>
    </message>
    <message>
        <source>FROM</source>
        <translation>DE</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>TO</source>
        <translation>À</translation>
    </message>
    <message>
        <source>To</source>
        <translation>À</translation>
    </message>
    <message>
        <source>R A N G E</source>
        <translation>P L A G E</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Plage</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Générer</translation>
    </message>
    <message>
        <source>Unload Pictures</source>
        <translation>Vider le catalogue</translation>
    </message>
    <message>
        <source>Thumbnail %1, combination %2</source>
        <translation>Miniature %1, combinaison %2</translation>
    </message>
    <message>
        <source>Thumbnail %1</source>
        <translation>Miniature %1</translation>
    </message>
    <message>
        <source>Generating...</source>
        <translation>Génération...</translation>
    </message>
    <message>
        <source>picture information</source>
        <translation>informations sur l&apos;image</translation>
    </message>
    <message>
        <source>picture no.</source>
        <translation>image n°</translation>
    </message>
    <message>
        <source>. combination serial:</source>
        <translation>. numéro de combinaison :</translation>
    </message>
</context>
<context>
    <name>frmLargeRender</name>
    <message>
        <source>Set as Desktop Background</source>
        <translation>Définir comme fond d&apos;écran</translation>
    </message>
    <message>
        <source>Render</source>
        <translation>Rendu</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>&amp;Save As...</source>
        <translation>&amp;Enregistrer sous...</translation>
    </message>
    <message>
        <source>Back To Catalog</source>
        <translation>Retour au catalogue</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Set as &amp;Desktop Background</source>
        <translation>Définir comme &amp;fond d&apos;écran</translation>
    </message>
    <message>
        <source>Rendered picture</source>
        <translation>Image rendue</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Combination %1, %2 by %3 pixels</source>
        <translation>Combinaison %1, %2 par %3 pixels</translation>
    </message>
    <message>
        <source>Rendered picture, %1</source>
        <translation>Image rendue, %1</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Enregistrement...</translation>
    </message>
    <message>
        <source>Confirm Quit</source>
        <translation>Confirmer l&apos;abandon</translation>
    </message>
    <message>
        <source>You didn&apos;t save your current picture. Do you want to toss it?</source>
        <translation>Vous n&apos;avez pas enregistré votre image actuelle. Voulez-vous l&apos;abandonner ?</translation>
    </message>
    <message>
        <source>Cannot make the folder %1 for the picture.</source>
        <translation>Impossible de créer le dossier %1 pour l&apos;image.</translation>
    </message>
    <message>
        <source>There is no free name for the picture in %1.</source>
        <translation>Il n&apos;y a plus de nom libre pour l&apos;image dans %1.</translation>
    </message>
    <message>
        <source> (%1)</source>
        <comment>the desktop&apos;s reason</comment>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>The picture %1 is now the desktop background.</source>
        <translation>L&apos;image %1 est maintenant le fond d&apos;écran.</translation>
    </message>
    <message>
        <source>The desktop background was not changed: the request was cancelled. The picture is saved as %1.</source>
        <translation>Le fond d&apos;écran n&apos;a pas été changé : la demande a été annulée. L&apos;image est enregistrée sous %1.</translation>
    </message>
    <message>
        <source>The desktop refused to change its background%1. The picture is saved as %2.</source>
        <translation>Le bureau a refusé de changer son fond d&apos;écran%1. L&apos;image est enregistrée sous %2.</translation>
    </message>
    <message>
        <source>This desktop offers no way for programs to set its background: no desktop portal with a Wallpaper service answers%1. The picture is saved as %2; your desktop&apos;s settings can make it the background.</source>
        <translation>Ce bureau n&apos;offre aux programmes aucun moyen de définir son fond d&apos;écran : aucun portail de bureau avec un service Wallpaper ne répond%1. L&apos;image est enregistrée sous %2 ; les paramètres de votre bureau permettent d&apos;en faire le fond d&apos;écran.</translation>
    </message>
    <message>
        <source>The desktop did not answer within %1 seconds, so the background was probably not changed. The picture is saved as %2.</source>
        <translation>Le bureau n&apos;a pas répondu en %1 secondes : le fond d&apos;écran n&apos;a donc probablement pas été changé. L&apos;image est enregistrée sous %2.</translation>
    </message>
    <message>
        <source>Picture saved as %1</source>
        <translation>Image enregistrée sous %1</translation>
    </message>
    <message>
        <source>Picture copied</source>
        <translation>Image copiée</translation>
    </message>
</context>
<context>
    <name>frmProgress</name>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Drawing...</source>
        <translation>Dessin...</translation>
    </message>
</context>
<context>
    <name>frmSelectSize</name>
    <message>
        <source>Select Render Size</source>
        <translation>Choisir la taille</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Screen width</source>
        <translation>Écran</translation>
    </message>
    <message>
        <source>Other:</source>
        <translation>Autre :</translation>
    </message>
    <message>
        <source>Other width</source>
        <translation>Autre largeur</translation>
    </message>
    <message>
        <source>Width in pixels</source>
        <translation>Largeur en pixels</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Screen height</source>
        <translation>Écran</translation>
    </message>
    <message>
        <source>Other height</source>
        <translation>Autre hauteur</translation>
    </message>
    <message>
        <source>Height in pixels</source>
        <translation>Hauteur en pixels</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Render Size</source>
        <translation>Taille de l&apos;image</translation>
    </message>
</context>
<context>
    <name>imagefile</name>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>Impossible d&apos;enregistrer %1 : %2</translation>
    </message>
    <message>
        <source>There is no picture to write.</source>
        <translation>Il n&apos;y a aucune image à écrire.</translation>
    </message>
    <message>
        <source>The device is not open for writing.</source>
        <translation>Le périphérique n&apos;est pas ouvert en écriture.</translation>
    </message>
    <message>
        <source>Cannot make the folder %1.</source>
        <translation>Impossible de créer le dossier %1.</translation>
    </message>
    <message>
        <source>it is a terminal; send it to a file or a pipe.</source>
        <translation>c&apos;est un terminal ; envoyez-la vers un fichier ou un tube.</translation>
    </message>
    <message>
        <source>it was replaced while it was being saved.</source>
        <translation>il a été remplacé pendant l&apos;enregistrement.</translation>
    </message>
    <message>
        <source>it is a block device (a disk or a part of one), which a picture would overwrite.</source>
        <translation>c&apos;est un périphérique bloc (un disque ou une partie de disque), qu&apos;une image écraserait.</translation>
    </message>
    <message>
        <source>it is a socket, which cannot be opened as a file.</source>
        <translation>c&apos;est un socket, qui ne peut pas être ouvert comme un fichier.</translation>
    </message>
    <message>
        <source>it is neither a file nor a stream.</source>
        <translation>ce n&apos;est ni un fichier ni un flux.</translation>
    </message>
    <message>
        <source>it is open only for reading.</source>
        <translation>il n&apos;est ouvert qu&apos;en lecture.</translation>
    </message>
    <message>
        <source>it is a FIFO that no program reads from.</source>
        <translation>c&apos;est une FIFO qu&apos;aucun programme ne lit.</translation>
    </message>
    <message>
        <source>it names a file that has been deleted, where the picture would be lost.</source>
        <translation>il désigne un fichier supprimé, où l’image serait perdue.</translation>
    </message>
    <message>
        <source>it is a symlink to nothing that another user made in a shared folder; no new file is made where it points.</source>
        <translation>c’est un lien symbolique vers rien, créé par un autre utilisateur dans un dossier partagé ; aucun nouveau fichier n’est créé là où il pointe.</translation>
    </message>
</context>
<context>
    <name>rendersize</name>
    <message>
        <source>Width and height can each be 1 to %1 pixels, and a picture can have at most %2 pixels (%3 x %3).</source>
        <translation>La largeur et la hauteur peuvent aller chacune de 1 à %1 pixels, et une image peut avoir au plus %2 pixels (%3 x %3).</translation>
    </message>
    <message>
        <source>The width is not a number.</source>
        <translation>La largeur n&apos;est pas un nombre.</translation>
    </message>
    <message>
        <source>The width is far below 1 pixel.</source>
        <translation>La largeur est très inférieure à 1 pixel.</translation>
    </message>
    <message>
        <source>A width of %1 pixels is too small.</source>
        <translation>Une largeur de %1 pixels est trop petite.</translation>
    </message>
    <message>
        <source>The width is far too large.</source>
        <translation>La largeur est beaucoup trop grande.</translation>
    </message>
    <message>
        <source>A width of %1 pixels is too large.</source>
        <translation>Une largeur de %1 pixels est trop grande.</translation>
    </message>
    <message>
        <source>The height is not a number.</source>
        <translation>La hauteur n&apos;est pas un nombre.</translation>
    </message>
    <message>
        <source>The height is far below 1 pixel.</source>
        <translation>La hauteur est très inférieure à 1 pixel.</translation>
    </message>
    <message>
        <source>A height of %1 pixels is too small.</source>
        <translation>Une hauteur de %1 pixels est trop petite.</translation>
    </message>
    <message>
        <source>The height is far too large.</source>
        <translation>La hauteur est beaucoup trop grande.</translation>
    </message>
    <message>
        <source>A height of %1 pixels is too large.</source>
        <translation>Une hauteur de %1 pixels est trop grande.</translation>
    </message>
    <message>
        <source>A picture of %1 x %2 pixels is too large.</source>
        <translation>Une image de %1 x %2 pixels est trop grande.</translation>
    </message>
    <message>
        <source>There is not enough memory for a picture of %1 x %2 pixels. </source>
        <translation>Il n&apos;y a pas assez de mémoire pour une image de %1 x %2 pixels. </translation>
    </message>
</context>
</TS>
