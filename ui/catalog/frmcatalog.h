#pragma once

#include "platform/twips.h"
#include "ui/catalog/controlarray.h"
#include "ui/catalog/thumbnailpane.h"

#include <QList>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class PictureBox;
class QLabel;
class QPushButton;
class QKeyEvent;
class QWheelEvent;
class VbScrollBar;

// The start-up window. Six range selectors choose a FROM and a TO style for
// each channel; "Generate" paints one thumbnail for every combination in those
// ranges into a paged grid; a click on a thumbnail reports it or, in select
// mode, picks it for a full-size render.
class frmCatalog : public QWidget
{
    Q_OBJECT

public:
    ~frmCatalog() override;

    // The one catalog window; the first call after start or after a close
    // loads it, hidden.
    static frmCatalog* instance();
    static bool isLoaded();
    // Loads the window and shows it at the centre of the screen, with the
    // focus on "Generate".
    static void showAtStart();

    // Opens the render size dialog modally, owned by `owner`, and returns
    // when the dialog has closed. Picking a thumbnail in select mode calls
    // it with the catalog window; without one nothing opens.
    using SizeDialogOpener = std::function<void(QWidget* owner)>;
    void setSizeDialogOpener(SizeDialogOpener opener);

    // Places every control for a screen with these twips per pixel; the
    // window loads with the scale of the screen it starts on.
    void setTwipScale(const TwipScale& scale);

    // Adds thumbnail PictureCount + 1 after the last one and shows it.
    // Returns false, adding none, when the grid already holds the most
    // thumbnails its 16-bit count can number.
    bool Load_Next_PictureBox();
    // Destroys thumbnail PictureCount.
    void Unload_Current_PictureBox();
    // Where picStyle[index] lies inside Frame1, in twips.
    QRect thumbnailTwips(int index) const { return m_thumbnailTwips.at(index); }

    // The window's state, open as the design has it: tests read it to see
    // what the handlers did.
    std::int16_t PictureCount = 0;
    // 0 for false, -1 for true.
    std::int16_t SelectMode = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmCatalog();

    // The controls. Each carries its design name as its object name, by which
    // tests and tools find it.
    ThumbnailPane* Frame1;
    VbScrollBar* sclPage;
    // Element 0 is the hidden template; 1 to PictureCount the thumbnails.
    ControlArray<PictureBox> picStyle;
    // Elements 1 to 3 are the FROM selectors for red, green and blue, 4 to 6
    // the TO selectors; element 0 stays empty.
    ControlArray<VbScrollBar> scl { 7 };
    ControlArray<QLabel> lbl { 7 };
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* Select;
    QPushButton* cmdGenerate;
    QPushButton* cmdUnload;

    // The constructor's steps once the controls are made.
    void placeControls();
    void orderTabs();
    void connectHandlers();
    void place(QWidget* control, QRect twips);
    void placeThumbnail(int index);
    void tagThumbnail(int index, const QString& serial);
    void showLimit(int total, int added);
    // Keys on the thumbnail with this index; true when one was used.
    bool thumbnailKey(int index, const QKeyEvent& key);
    void showThumbnail(int index);

    void Form_Load();
    void scl_Change(int k);
    void scl_Scroll(int k);
    void sclPage_Change();
    void sclPage_Scroll();
    void Frame1_MouseWheel(const QWheelEvent& event);
    void Select_Click();
    void cmdGenerate_Click();
    void cmdUnload_Click();
    void picStyle_Click(int k);

    struct Placement
    {
        QWidget* control;
        QRect twips;
    };

    TwipScale m_scale;
    std::vector<Placement> m_placements;
    QList<QRect> m_thumbnailTwips;
    SizeDialogOpener m_openSizeDialog;
    // Parts of a row that wheel and touchpad turns over the pane left over.
    int m_wheelAngleCarried = 0;
    int m_wheelPixelsCarried = 0;
};
