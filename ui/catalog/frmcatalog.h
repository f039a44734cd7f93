#pragma once

#include <QWidget>

class frmCatalog : public QWidget
{
    Q_OBJECT

public:
    frmCatalog();

    // Loads and shows the start-up window.
    static void showAtStart();
};
