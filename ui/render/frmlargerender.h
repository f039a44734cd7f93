#pragma once

#include "platform/popupmenu.h"
#include "platform/wallpaperportal.h"
#include "ui/render/saveasdialog.h"

#include <QString>
#include <QWidget>

#include <optional>

class KeyboardClaim;
class PictureBox;
class QAction;
class QTimer;

// The borderless window that shows the picked combination at the chosen
// size, centred on the screen. A right click offers to save the picture as
// a BMP or PNG file or to go back to the catalog, to copy it or to make it
// the desktop background. There is one at a time, owned by
// the catalog window: it stays in front of it and closes with it.
class frmLargeRender : public QWidget
{
    Q_OBJECT

public:
    ~frmLargeRender() override;

    // The open render window, or nullptr.
    static frmLargeRender* loaded();
    // Loads the window unless it is open, and shows it modeless, owned by
    // ownerWindow; a window not shown yet takes the size it will have for a
    // render of renderSize, when one is given, before it is mapped.
    static frmLargeRender* showOwnedBy(QWidget* ownerWindow, QSize renderSize = QSize());

    // Sizes, centres, clears and paints the window for SelectedSerial,
    // RenderWidth and RenderHeight. A size that cannot be painted, or a
    // render whose memory cannot be had, is explained to the user and the
    // window closes.
    void DrawBack();

    // Replaces the Save As dialog, so that tests can choose a path.
    void setSaveAsChooser(SaveAsChooser chooser);

    // The desktop's answer to "Set as Desktop Background", so that tests can
    // wait for it or shorten its wait.
    WallpaperPortal* wallpaperPortal() const { return m_wallpaper; }

    // The Save As dialog's settings. Unlike the window's controls they are no
    // child object that a test could find by name, and tests read what a load
    // sets in them and preset the folder or name the dialog opens with.
    SaveAsDialog& saveAsSettings() { return cdlSaveAs; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    explicit frmLargeRender(QWidget* ownerWindow);

    // The controls. Each widget and menu entry carries its design name as its
    // object name, by which tests and tools find it; cdlSaveAs holds the
    // settings of a dialog that opens on demand.
    PictureBox* Picture1;
    SaveAsDialog cdlSaveAs;
    PopupMenu* mnuActions;
    QAction* mnuSaveAs;
    QAction* mnuBack;
    QAction* mnuCopy;
    QAction* mnuDesktopBackground;

    void load();
    void setDesignValues();
    void keepForTheNextLoad();

    void Picture1_MouseUp(Qt::MouseButton button, Qt::MouseButtons buttons, QPoint position);
    void showMenuFromKeyboard();
    // The window shows a painted picture, the only one its entries act on.
    bool offersThePicture() const;
    void mnuSaveAs_Click();
    // Saves the picture, showing the progress window for a long save; the
    // line that tells why, when it fails.
    std::optional<QString> savePicture(const QString& path);
    void mnuBack_Click();
    void mnuCopy_Click();
    void mnuDesktopBackground_Click();
    void wallpaperFinished(WallpaperPortal::Outcome outcome, const QString& detail);
    // Where messages go: this window while it shows, else the catalog.
    QWidget* messageParent();
    void ReturnToCatalog();
    // Gives the keyboard back to the window once a dialog or menu it opened
    // has closed: the window manager may hand it to the catalog instead.
    void takeFocusBack();

    void setOwner(QWidget* ownerWindow);
    void unregister();
    void refuse(const QString& problem);

    SaveAsChooser m_saveAsChooser = showDesktopSaveAsDialog;
    // Whether the picture shows the render: only a painted picture is
    // offered, saved, copied or made the background.
    bool m_painted = false;
    // Asks once the window manager's close request has been handled.
    QTimer* m_closeRequest = nullptr;
    // Takes the keyboard back once a dialog's closing has been handled.
    QTimer* m_focusBack = nullptr;
    // Gets the window the keyboard once it shows, however late the window
    // manager is.
    KeyboardClaim* m_keyboardClaim = nullptr;
    WallpaperPortal* m_wallpaper = nullptr;
    // The file handed to the desktop by the open request.
    QString m_wallpaperPath;
};
