#pragma once

#include "setup/SetupForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Drives the installer's wizard the way a user does.
namespace wizard {

// Clicks near the left edge: a radio button or check box answers only over
// its indicator and text, not over the rest of its width.
inline void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(8, button->width() / 2), button->height() / 2));
}

// From the welcome page to the ready page, choosing `folder` and the desktop icon.
inline void walkToReady(fw::install::TSetupForm& form, const QString& folder, bool desktopIcon)
{
    click(form.Next1);
    click(form.RadioButton1);
    click(form.Next1_5);
    form.Edit1->setText(folder);
    click(form.Next2);
    form.CheckBox1->setChecked(desktopIcon);
    click(form.Next3);
}

// Twelve small entries of distinct bytes, line ends and zeros included.
inline std::optional<QByteArrayView> fakePayload(int n)
{
    static const QList<QByteArray> entries = [] {
        QList<QByteArray> list;
        for (int i = 1; i <= 12; ++i)
            list << QByteArray("entry ") + QByteArray::number(i) + QByteArray("\r\n\0\xff", 4).repeated(i);
        return list;
    }();
    if (n < 1 || n > entries.size())
        return std::nullopt;
    return QByteArrayView(entries[n - 1]);
}

// A whole installation into `folder` with the stand-in payload (or `payload`).
inline std::unique_ptr<fw::install::TSetupForm> install(const QString& folder, bool desktopIcon, bool admin = true,
                                                        fw::install::PayloadReader payload = &fakePayload)
{
    auto form = std::make_unique<fw::install::TSetupForm>(std::move(payload));
    form->setAdminTest([admin] { return admin; });
    form->show();
    walkToReady(*form, folder, desktopIcon);
    click(form->Install4);
    return form;
}

} // namespace wizard
