#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;

namespace zul {

// The New Sport prompt: the name of the sport to create, as typed. OK
// while the box is not empty.
class TfrmNewSport : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmNewSport(QWidget *parent = nullptr);

    QString sportName() const;

    QLineEdit *edtName;
    QDialogButtonBox *buttons;
};

} // namespace zul
