#include "setup/LicenceText.h"

namespace fw::install {

QString licenceText()
{
    return QStringLiteral(
        "END-USER LICENSE AGREEMENT FOR ZINTRA FRAMEWRIGHT CONVERTER 3.3\n"
        "\n"
        "Please read this agreement carefully before installing or using the software. "
        "By installing, copying or otherwise using Zintra Framewright Converter (\"the "
        "Software\") you agree to be bound by the terms of this agreement. If you do not "
        "agree, do not install or use the Software.\n"
        "\n"
        "1. GRANT OF LICENSE. Zintrasoft grants you the right to install and use copies "
        "of the Software on computers that you own or control, for personal or business "
        "purposes.\n"
        "\n"
        "2. YOUR FILES. Animated GIF files, still images and picture walls that you make "
        "with the Software are yours. You are responsible for having the rights to the "
        "video material you convert.\n"
        "\n"
        "3. RESTRICTIONS. You may not rent, lease or sell the Software, and you may not "
        "remove or alter any notice of ownership it carries.\n"
        "\n"
        "4. THIRD-PARTY COMPONENTS. The Software ships the FFmpeg libraries, which are "
        "licensed under the GNU Lesser General Public License. Their terms apply to those "
        "libraries and take precedence over this agreement where they differ.\n"
        "\n"
        "5. NO WARRANTY. The Software is provided \"as is\", without warranty of any kind, "
        "express or implied, including but not limited to the warranties of "
        "merchantability, fitness for a particular purpose and non-infringement.\n"
        "\n"
        "6. LIMITATION OF LIABILITY. In no event shall Zintrasoft be liable for any "
        "damages whatsoever arising out of the use of or inability to use the Software, "
        "even if Zintrasoft has been advised of the possibility of such damages.\n"
        "\n"
        "7. TERMINATION. This license ends automatically if you fail to comply with its "
        "terms. On termination you must remove all copies of the Software; the "
        "uninstaller that comes with it does this for you.\n"
        "\n"
        "Copyright (c) Zintrasoft. All rights reserved.\n");
}

} // namespace fw::install
