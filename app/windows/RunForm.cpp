#include "app/windows/RunForm.h"

namespace fw {

TRUN_FORM* RUN_FORM = nullptr;

TRUN_FORM::TRUN_FORM(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RUN_FORM"));
}

} // namespace fw
