#pragma once

#include "platform/dialogframe.h"

#include <QPointer>

class OvalOutline;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The oval dialog that asks for the render's width and height, the screen's
// size unless the user types another. The sizes go into RenderWidth and
// RenderHeight as they change; OK shows the render window and paints it.
class frmSelectSize : public DialogFrameWindow
{
    Q_OBJECT

public:
    // The dialog belongs to the catalog window, which also owns the render
    // window that OK opens. Closing the dialog destroys it.
    explicit frmSelectSize(QWidget* catalogWindow);

    // Loads the dialog afresh (closing one still loaded) and runs it
    // modally. Returns when it has been closed and, after OK, the render
    // has been painted.
    static void openModal(QWidget* catalogWindow);
    // The loaded dialog, or nullptr.
    static frmSelectSize* loaded();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The controls. Each carries its design name as its object name, by which
    // tests and tools find it.
    OvalOutline* Shape1;
    QLabel* lblWindowTitle;
    QGroupBox* fraWidth;
    QRadioButton* chkWFixed;
    QRadioButton* chkWUser;
    QLineEdit* txtWUser;
    QGroupBox* fraHeight;
    QRadioButton* chkHFIxed;
    QRadioButton* chkHUser;
    QLineEdit* txtHUser;
    QPushButton* cmdSendSize;
    QPushButton* cmdCancel;

    // The mouse position in twips at the last press on the bare surface.
    float DragStartX = 0.0f;
    float DragStartY = 0.0f;

    // The constructor's steps once the controls are made.
    void placeControls();
    void orderTabs();
    void connectHandlers();

    void Form_Load();
    void chkWFixed_Click();
    void chkWUser_Click();
    void txtWUser_Change();
    void chkHFIxed_Click();
    void chkHUser_Click();
    void txtHUser_Change();
    void Form_MouseDown(Qt::MouseButton button, QPointF position);
    void Form_MouseMove(Qt::MouseButtons buttons, QPointF position);
    void cmdSendSize_Click();
    void cmdCancel_Click();

    QPointer<QWidget> m_catalogWindow;
};
