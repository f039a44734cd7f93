#pragma once

#include "ui/catalog/controlarray.h"

#include <QGroupBox>

class PictureBox;

// The frame that holds the catalog's thumbnails. For the keyboard it is one
// tab stop, the current thumbnail; for assistive technology a table of
// thumbnails in rows of ten, whose selected cell is the current thumbnail
// and whose cells can be pressed as a click presses them.
class ThumbnailPane : public QGroupBox
{
    Q_OBJECT

public:
    explicit ThumbnailPane(QWidget* parent);

    // The catalog's thumbnails; element 0, the template, is not one of the
    // pane's.
    void setThumbnails(const ControlArray<PictureBox>* thumbnails);
    int count() const;
    PictureBox* thumbnail(int index) const;
    // The thumbnail's index from 1, or 0 for anything else.
    int indexOf(const QObject* object) const;

    // The thumbnail that Tab reaches, 0 when there is none. It stays in
    // place as thumbnails come, and moves back when it goes.
    int current() const;
    // Makes thumbnail `index` the one tab stop of the grid, between the
    // widgets given.
    void setCurrent(int index);
    void setTabNeighbours(QWidget* before, QWidget* after);
    // Brings the tab stop in line with the thumbnails there are.
    void thumbnailsChanged();

    // Whether the thumbnail lies wholly inside the pane's shown part.
    bool isShown(int index) const;

    // What a click on the thumbnail does.
    void press(int index);

signals:
    void pressed(int index);

private:
    const ControlArray<PictureBox>* m_thumbnails = nullptr;
    int m_current = 0;
    QWidget* m_before = nullptr;
    QWidget* m_after = nullptr;
};
