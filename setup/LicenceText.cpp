/*
 * Builds the text for the licence page by joining a short notice, held as a literal, to the
 * licence body taken from kLicenceFileText.
 */
#include "setup/LicenceText.h"

#include "LicenceFile.h"

namespace fw::install {

// Each \n ends a heading line or a paragraph. The source line breaks inside a paragraph vanish
// because adjacent literals are joined, so the widget that shows the text can wrap it to its own
// width.
QString licenceText()
{
    // The notice ends with a rule and an empty line, so the body can follow it directly.
    return QStringLiteral(
               "ZINTRA FRAMEWRIGHT CONVERTER 3.3\n"
               "Copyright (c) Zintrasoft.\n"
               "\n"
               "This program is free software: you can redistribute it and/or modify it under "
               "the terms of the GNU General Public License as published by the Free Software "
               "Foundation, either version 3 of the License, or (at your option) any later "
               "version.\n"
               "\n"
               "This program is distributed in the hope that it will be useful, but WITHOUT ANY "
               "WARRANTY; without even the implied warranty of MERCHANTABILITY or FITNESS FOR A "
               "PARTICULAR PURPOSE. See the GNU General Public License below for more details.\n"
               "\n"
               "The program carries the FFmpeg libraries as built by Debian and the libimagequant "
               "colour quantizer; both are covered by the GNU General Public License as well.\n"
               "\n"
               "The animated GIFs, still images and picture walls you make with the program are "
               "yours: the licence covers the program, not what you make with it.\n"
               "\n"
               "----------------------------------------------------------------------\n"
               "\n")
        + QString::fromUtf8(kLicenceFileText);
}

} // namespace fw::install
