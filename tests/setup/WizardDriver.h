#pragma once

#include "setup/SetupWizard.h"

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
inline void walkToReady(fw::install::SetupWizard& form, const QString& folder, bool desktopIcon)
{
    click(form.welcomeNextButton);
    click(form.acceptRadio);
    click(form.licenceNextButton);
    form.destinationEdit->setText(folder);
    click(form.destinationNextButton);
    form.desktopIconCheck->setChecked(desktopIcon);
    click(form.tasksNextButton);
}

// Small payload entries of distinct bytes, line ends and zeros included.
inline std::optional<QByteArrayView> fakePayload(int n)
{
    static const QList<QByteArray> entries = [] {
        QList<QByteArray> list;
        for (int i = 1; i <= fw::install::kPayloadCount; ++i)
            list << QByteArray("entry ") + QByteArray::number(i) + QByteArray("\r\n\0\xff", 4).repeated(i);
        return list;
    }();
    if (n < 1 || n > entries.size())
        return std::nullopt;
    return QByteArrayView(entries[n - 1]);
}

// A whole installation into `folder` with the stand-in payload (or `payload`).
inline std::unique_ptr<fw::install::SetupWizard> install(const QString& folder, bool desktopIcon, bool admin = true,
                                                        fw::install::PayloadReader payload = &fakePayload)
{
    auto form = std::make_unique<fw::install::SetupWizard>(std::move(payload));
    form->setAdminTest([admin] { return admin; });
    form->show();
    walkToReady(*form, folder, desktopIcon);
    click(form->installButton);
    return form;
}

} // namespace wizard
