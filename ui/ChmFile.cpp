/*
 * Wraps a libchm handle for reading objects out of a compiled help file and turns its contents
 * file into a flat list of topics with depths. The constructor opens the handle and the destructor
 * closes it; if opening fails, reads and listings come back empty. homePage builds on topics,
 * which builds on objects and read, so each call goes through the file again.
 */
#include "ui/ChmFile.h"

#include "ui/ChmDirectory.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <chm_lib.h>

namespace fw::ui {

namespace {

QString objectPath(QString path)
{
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    return path;
}

// No help page comes near this; a larger declared size is a damaged file.
constexpr LONGUINT64 kLargestObject = LONGUINT64(64) << 20;

} // namespace

ChmFile::ChmFile(const QString& path)
{
    // Has to come before chm_open, which already follows the file's page links; a refused file
    // leaves handle_ null.
    if (!chmDirectoryIsSound(path))
        return;
    handle_ = chm_open(QFile::encodeName(path).constData());
}

ChmFile::~ChmFile()
{
    if (handle_)
        chm_close(handle_);
}

QByteArray ChmFile::read(const QString& path) const
{
    if (!handle_)
        return {};
    chmUnitInfo unit{};
    const QByteArray name = objectPath(path).toUtf8();
    // The declared length is checked before the buffer is allocated: above 64 << 20 = 67,108,864
    // bytes the object counts as unreadable.
    if (chm_resolve_object(handle_, name.constData(), &unit) != CHM_RESOLVE_SUCCESS || unit.length > kLargestObject)
        return {};
    QByteArray data(qsizetype(unit.length), Qt::Uninitialized);
    const LONGINT64 got = chm_retrieve_object(handle_, &unit, reinterpret_cast<unsigned char*>(data.data()), 0,
                                              LONGINT64(unit.length));
    // The buffer starts uninitialized, so it is cut to the bytes really retrieved; a failed read
    // gives an empty array.
    data.resize(got > 0 ? qsizetype(got) : 0);
    return data;
}

QStringList ChmFile::objects() const
{
    QStringList names;
    if (!handle_)
        return names;
    // The enumeration runs to its end within this call, so handing it the address of a local list
    // is enough. The lambda captures nothing because libchm takes a plain function pointer.
    chm_enumerate(handle_, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES,
                  [](chmFile*, chmUnitInfo* unit, void* context) {
                      static_cast<QStringList*>(context)->append(QString::fromUtf8(unit->path));
                      return CHM_ENUMERATOR_CONTINUE;
                  },
                  &names);
    return names;
}

std::vector<ChmFile::Topic> ChmFile::topics() const
{
    QString sitemap;
    // The first .hhc object in the file's order wins; without one the sitemap stays empty and so
    // does the result.
    for (const QString& name : objects())
        if (name.endsWith(QLatin1String(".hhc"), Qt::CaseInsensitive)) {
            sitemap = QString::fromUtf8(read(name));
            break;
        }

    // The contents file is a sitemap: nested <UL> lists of <OBJECT> entries,
    // each with "Name" and "Local" parameters.
    static const QRegularExpression tag(QStringLiteral("<(/?)(ul|object|param)\\b([^>]*)>"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attribute(QStringLiteral("(name|value)\\s*=\\s*\"([^\"]*)\""),
                                              QRegularExpression::CaseInsensitiveOption);
    std::vector<Topic> topics;
    int depth = 0;
    Topic current;
    bool inObject = false;
    for (auto it = tag.globalMatch(sitemap); it.hasNext();) {
        const auto m = it.next();
        const bool closing = !m.captured(1).isEmpty();
        const QString kind = m.captured(2).toLower();
        if (kind == QLatin1String("ul")) {
            depth += closing ? -1 : 1;
        } else if (kind == QLatin1String("object")) {
            if (!closing) {
                // Depth counts open lists, so an entry in the outermost <UL> (depth 1) gets 0 and
                // one in a list nested in it gets 1. The max keeps an entry outside any list at 0.
                current = Topic{{}, {}, std::max(0, depth - 1)};
                inObject = true;
            } else if (inObject) {
                // An object that gave no "Name" is dropped.
                if (!current.name.isEmpty())
                    topics.push_back(current);
                inObject = false;
            }
        } else if (inObject) {
            QString name, value;
            for (auto a = attribute.globalMatch(m.captured(3)); a.hasNext();) {
                // For name="Local" value="using.html" this leaves name as "Local" and value as
                // "using.html", in whichever order they stand; current.local then becomes
                // "/using.html".
                const auto am = a.next();
                (am.captured(1).toLower() == QLatin1String("name") ? name : value) = am.captured(2);
            }
            if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
                current.name = value;
            else if (name.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0)
                current.local = objectPath(value);
        }
    }
    return topics;
}

QString ChmFile::homePage() const
{
    // Skips headings, which have a name but no page.
    for (const Topic& topic : topics())
        if (!topic.local.isEmpty())
            return topic.local;
    return QStringLiteral("/index.html");
}

} // namespace fw::ui
