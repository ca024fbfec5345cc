#include "app/windows/WaitForm.h"

namespace fw {

TForm_wait* Form_wait = nullptr;

TForm_wait::TForm_wait(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_wait"));
}

} // namespace fw
