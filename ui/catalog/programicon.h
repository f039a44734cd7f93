#pragma once

class QIcon;
class QImage;

// The program's icon: four small tiles, each a combination the program
// paints, on a dark rounded square. Drawn afresh at any size, so that every
// installed size is sharp.
QImage programIconImage(int size);

// The window icon, the 32 x 32 picture with the common smaller and larger
// sizes beside it. Needs a QGuiApplication.
QIcon programIcon();
