#pragma once

#include <QPushButton>

// A command button whose caption breaks between words when it is wider than
// the button, as the classic command button's caption does.
class CaptionButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CaptionButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
