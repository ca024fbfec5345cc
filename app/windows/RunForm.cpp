#include "app/windows/RunForm.h"

namespace fw {

TRUN_FORM* RUN_FORM = nullptr;

TRUN_FORM::TRUN_FORM(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RUN_FORM"));
}

void TRUN_FORM::stopPreview() {}

void TRUN_FORM::prepareAfterGrab() {}

} // namespace fw
