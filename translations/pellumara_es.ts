<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>El fichero %1 ya existe.
¿Desea reemplazarlo?</translation>
    </message>
</context>
<context>
    <name>SaveAsDialog</name>
    <message>
        <source>Save rendered picture as...</source>
        <translation>Guardar la imagen generada como...</translation>
    </message>
    <message>
        <source>Bitmap files (*.bmp)</source>
        <translation>Archivos de mapa de bits (*.bmp)</translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation>Imagen PNG (*.png)</translation>
    </message>
</context>
<context>
    <name>ThumbnailPane</name>
    <message>
        <source>Column %1</source>
        <translation>Columna %1</translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation>Fila %1</translation>
    </message>
</context>
<context>
    <name>frmCatalog</name>
    <message>
        <source>The catalog can hold at most %1 pictures. It holds %2 now, and these ranges would add %3 more, so none were added.</source>
        <translation>El catálogo puede contener como máximo %1 imágenes. Ahora contiene %2, y estos intervalos añadirían %3 más, así que no se añadió ninguna.</translation>
    </message>
    <message>
        <source>The catalog can hold at most %1 pictures. It holds %2 now, and these ranges would have added %3, so %4 of them were added and the rest were not.</source>
        <translation>El catálogo puede contener como máximo %1 imágenes. Ahora contiene %2, y estos intervalos habrían añadido %3: se añadieron %4 y el resto no.</translation>
    </message>
    <message>
        <source>

Press &quot;Unload Pictures&quot; to empty the catalog, or choose smaller ranges.</source>
        <translation>

Pulse «Quitar imágenes» para vaciar el catálogo, o elija intervalos más pequeños.</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rojo</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Verde</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Azul</translation>
    </message>
    <message>
        <source>Pellumara Generator</source>
        <translation>Generador Pellumara</translation>
    </message>
    <message>
        <source>%1 from</source>
        <translation>%1 desde</translation>
    </message>
    <message>
        <source>%1 to</source>
        <translation>%1 hasta</translation>
    </message>
    <message>
        <source>%1 style %2</source>
        <translation>%1 estilo %2</translation>
    </message>
    <message>
        <source>Select Picture</source>
        <translation>Elegir imagen</translation>
    </message>
    <message>
        <source>off</source>
        <translation>apagado</translation>
    </message>
    <message>
        <source>full</source>
        <translation>lleno</translation>
    </message>
    <message>
        <source>style %1</source>
        <translation>estilo %1</translation>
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
        <translation>Miniaturas</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Página</translation>
    </message>
    <message>
        <source>Thumbnail template</source>
        <translation>Plantilla de miniatura</translation>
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
        <translation>A</translation>
    </message>
    <message>
        <source>To</source>
        <translation>A</translation>
    </message>
    <message>
        <source>R A N G E</source>
        <translation>R A N G O</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Rango</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Generar</translation>
    </message>
    <message>
        <source>Unload Pictures</source>
        <translation>Quitar imágenes</translation>
    </message>
    <message>
        <source>Thumbnail %1, combination %2</source>
        <translation>Miniatura %1, combinación %2</translation>
    </message>
    <message>
        <source>Thumbnail %1</source>
        <translation>Miniatura %1</translation>
    </message>
    <message>
        <source>Generating...</source>
        <translation>Generando...</translation>
    </message>
    <message>
        <source>picture information</source>
        <translation>información de la imagen</translation>
    </message>
    <message>
        <source>picture no.</source>
        <translation>imagen n.º</translation>
    </message>
    <message>
        <source>. combination serial:</source>
        <translation>. número de combinación:</translation>
    </message>
</context>
<context>
    <name>frmLargeRender</name>
    <message>
        <source>Set as Desktop Background</source>
        <translation>Establecer como fondo de escritorio</translation>
    </message>
    <message>
        <source>Render</source>
        <translation>Imagen generada</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Acciones</translation>
    </message>
    <message>
        <source>&amp;Save As...</source>
        <translation>&amp;Guardar como...</translation>
    </message>
    <message>
        <source>Back To Catalog</source>
        <translation>Volver al catálogo</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>Set as &amp;Desktop Background</source>
        <translation>Establecer como &amp;fondo de escritorio</translation>
    </message>
    <message>
        <source>Rendered picture</source>
        <translation>Imagen generada</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>Combination %1, %2 by %3 pixels</source>
        <translation>Combinación %1, %2 por %3 píxeles</translation>
    </message>
    <message>
        <source>Rendered picture, %1</source>
        <translation>Imagen generada, %1</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Guardar como</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Guardando...</translation>
    </message>
    <message>
        <source>Confirm Quit</source>
        <translation>Confirmar descarte</translation>
    </message>
    <message>
        <source>You didn&apos;t save your current picture. Do you want to toss it?</source>
        <translation>No ha guardado la imagen actual. ¿Quiere descartarla?</translation>
    </message>
    <message>
        <source>Cannot make the folder %1 for the picture.</source>
        <translation>No se puede crear la carpeta %1 para la imagen.</translation>
    </message>
    <message>
        <source>There is no free name for the picture in %1.</source>
        <translation>No queda ningún nombre libre para la imagen en %1.</translation>
    </message>
    <message>
        <source> (%1)</source>
        <comment>the desktop&apos;s reason</comment>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>The picture %1 is now the desktop background.</source>
        <translation>La imagen %1 es ahora el fondo de escritorio.</translation>
    </message>
    <message>
        <source>The desktop background was not changed: the request was cancelled. The picture is saved as %1.</source>
        <translation>El fondo de escritorio no se cambió: la solicitud se canceló. La imagen está guardada como %1.</translation>
    </message>
    <message>
        <source>The desktop refused to change its background%1. The picture is saved as %2.</source>
        <translation>El escritorio se negó a cambiar su fondo%1. La imagen está guardada como %2.</translation>
    </message>
    <message>
        <source>This desktop offers no way for programs to set its background: no desktop portal with a Wallpaper service answers%1. The picture is saved as %2; your desktop&apos;s settings can make it the background.</source>
        <translation>Este escritorio no ofrece a los programas ninguna forma de establecer su fondo: no responde ningún portal de escritorio con un servicio Wallpaper%1. La imagen está guardada como %2; la configuración de su escritorio puede convertirla en el fondo.</translation>
    </message>
    <message>
        <source>The desktop did not answer within %1 seconds, so the background was probably not changed. The picture is saved as %2.</source>
        <translation>El escritorio no respondió en %1 segundos, así que probablemente el fondo no se cambió. La imagen está guardada como %2.</translation>
    </message>
    <message>
        <source>Picture saved as %1</source>
        <translation>Imagen guardada como %1</translation>
    </message>
    <message>
        <source>Picture copied</source>
        <translation>Imagen copiada</translation>
    </message>
</context>
<context>
    <name>frmProgress</name>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>Drawing...</source>
        <translation>Dibujando...</translation>
    </message>
</context>
<context>
    <name>frmSelectSize</name>
    <message>
        <source>Select Render Size</source>
        <translation>Elegir el tamaño</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ancho</translation>
    </message>
    <message>
        <source>Screen width</source>
        <translation>Pantalla</translation>
    </message>
    <message>
        <source>Other:</source>
        <translation>Otro:</translation>
    </message>
    <message>
        <source>Other width</source>
        <translation>Otro ancho</translation>
    </message>
    <message>
        <source>Width in pixels</source>
        <translation>Ancho en píxeles</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Alto</translation>
    </message>
    <message>
        <source>Screen height</source>
        <translation>Pantalla</translation>
    </message>
    <message>
        <source>Other height</source>
        <translation>Otro alto</translation>
    </message>
    <message>
        <source>Height in pixels</source>
        <translation>Alto en píxeles</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Render Size</source>
        <translation>Tamaño de la imagen</translation>
    </message>
</context>
<context>
    <name>imagefile</name>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>No se puede guardar %1: %2</translation>
    </message>
    <message>
        <source>There is no picture to write.</source>
        <translation>No hay ninguna imagen que escribir.</translation>
    </message>
    <message>
        <source>The device is not open for writing.</source>
        <translation>El dispositivo no está abierto para escritura.</translation>
    </message>
    <message>
        <source>Cannot make the folder %1.</source>
        <translation>No se puede crear la carpeta %1.</translation>
    </message>
    <message>
        <source>it is a terminal; send it to a file or a pipe.</source>
        <translation>es un terminal; envíela a un archivo o a una tubería.</translation>
    </message>
    <message>
        <source>it was replaced while it was being saved.</source>
        <translation>se reemplazó mientras se guardaba.</translation>
    </message>
    <message>
        <source>it is a block device (a disk or a part of one), which a picture would overwrite.</source>
        <translation>es un dispositivo de bloques (un disco o una parte de uno), que una imagen sobrescribiría.</translation>
    </message>
    <message>
        <source>it is a socket, which cannot be opened as a file.</source>
        <translation>es un socket, que no se puede abrir como archivo.</translation>
    </message>
    <message>
        <source>it is neither a file nor a stream.</source>
        <translation>no es ni un archivo ni un flujo.</translation>
    </message>
    <message>
        <source>it is open only for reading.</source>
        <translation>solo está abierto para lectura.</translation>
    </message>
    <message>
        <source>it is a FIFO that no program reads from.</source>
        <translation>es una FIFO de la que ningún programa lee.</translation>
    </message>
    <message>
        <source>it names a file that has been deleted, where the picture would be lost.</source>
        <translation>nombra un archivo que se ha borrado, donde la imagen se perdería.</translation>
    </message>
    <message>
        <source>it is a symlink to nothing that another user made in a shared folder; no new file is made where it points.</source>
        <translation>es un enlace simbólico a nada que otro usuario creó en una carpeta compartida; no se crea ningún archivo nuevo donde apunta.</translation>
    </message>
</context>
<context>
    <name>rendersize</name>
    <message>
        <source>Width and height can each be 1 to %1 pixels, and a picture can have at most %2 pixels (%3 x %3).</source>
        <translation>El ancho y el alto pueden ser cada uno de 1 a %1 píxeles, y una imagen puede tener como máximo %2 píxeles (%3 x %3).</translation>
    </message>
    <message>
        <source>The width is not a number.</source>
        <translation>El ancho no es un número.</translation>
    </message>
    <message>
        <source>The width is far below 1 pixel.</source>
        <translation>El ancho está muy por debajo de 1 píxel.</translation>
    </message>
    <message>
        <source>A width of %1 pixels is too small.</source>
        <translation>Un ancho de %1 píxeles es demasiado pequeño.</translation>
    </message>
    <message>
        <source>The width is far too large.</source>
        <translation>El ancho es excesivamente grande.</translation>
    </message>
    <message>
        <source>A width of %1 pixels is too large.</source>
        <translation>Un ancho de %1 píxeles es demasiado grande.</translation>
    </message>
    <message>
        <source>The height is not a number.</source>
        <translation>El alto no es un número.</translation>
    </message>
    <message>
        <source>The height is far below 1 pixel.</source>
        <translation>El alto está muy por debajo de 1 píxel.</translation>
    </message>
    <message>
        <source>A height of %1 pixels is too small.</source>
        <translation>Un alto de %1 píxeles es demasiado pequeño.</translation>
    </message>
    <message>
        <source>The height is far too large.</source>
        <translation>El alto es excesivamente grande.</translation>
    </message>
    <message>
        <source>A height of %1 pixels is too large.</source>
        <translation>Un alto de %1 píxeles es demasiado grande.</translation>
    </message>
    <message>
        <source>A picture of %1 x %2 pixels is too large.</source>
        <translation>Una imagen de %1 x %2 píxeles es demasiado grande.</translation>
    </message>
    <message>
        <source>There is not enough memory for a picture of %1 x %2 pixels. </source>
        <translation>No hay memoria suficiente para una imagen de %1 x %2 píxeles. </translation>
    </message>
</context>
</TS>
