#pragma once

#include "guide/player/tutorial_script.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QTextBrowser;

namespace zul::tutorial {

// Plays one tutorial step by step: the steps listed on the left, the current
// step's text on the right, and Back / Next / Close below. The arrow and page
// keys move between steps, Escape closes. The pictures the steps show are
// read from `pictureFolder` (the pages name them relative to it).
class TutorialWindow : public QWidget
{
    Q_OBJECT

public:
    TutorialWindow(TutorialScript script, const QString &pictureFolder, QWidget *parent = nullptr);

    int currentStep() const;
    void showStep(int index);

private:
    void buildLayout();
    void addShortcuts();

    TutorialScript m_script;
    QListWidget *m_stepList = nullptr;
    QLabel *m_heading = nullptr;
    QTextBrowser *m_text = nullptr;
    QLabel *m_position = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
};

} // namespace zul::tutorial
