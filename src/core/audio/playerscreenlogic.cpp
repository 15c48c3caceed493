/*
 * Turns the player screen's taps into PlayerLink requests and keeps the browse position:
 * SelectedLevel picks a level table from TDataModNP, and SelDataSet points at that table. The link
 * gets a provider that returns this table, so a browse reply is written into the level the screen
 * stands on. browseEntryTapped raises the level before sending a browse, so the reply fills the
 * next level. The top-level table is searched by title under a temporary filter, which is cleared
 * afterwards. Some taps also restart the screen's idle count through keepAlive.
 */
#include "audio/playerscreenlogic.h"

#include "audio/datamodnp.h"
#include "audio/playerlink.h"
#include "audio/playerrequests.h"
#include "data/datatable.h"
#include "data/dataview.h"

using namespace Qt::StringLiterals;

namespace {

// The title each source has in the top-level table, and the pattern that shows its button.
struct SourceInfo
{
    const char16_t *caption;
    const char16_t *title;
    const char16_t *pattern;
};
// Indexed by Source, so the order must follow the enum: LineIn, the fourth, is "Line In" in the
// table and is shown by the pattern %Line%In%.
constexpr SourceInfo kSources[] = {
    {u"Library", u"Library", u"%Library%"},
    {u"TuneIn", u"TuneIn", u"%TuneIn%"},
    {u"Bluetooth", u"Bluetooth", u"%Bluetooth%"},
    {u"LineIn", u"Line In", u"%Line%In%"},
};

const SourceInfo &info(PlayerScreenLogic::Source source)
{
    // Relies on source being one of the four enum values, which index kSources 0 to 3.
    return kSources[int(source)];
}

} // namespace

QString PlayerScreenLogic::sourceCaption(Source source)
{
    return QString::fromUtf16(info(source).caption);
}

PlayerScreenLogic::PlayerScreenLogic(PlayerLink &link, TDataModNP &data, QObject *parent)
    : QObject(parent), m_link(link), m_data(data)
{
    m_link.setLevelTableProvider([this] {
        // The reply fills the table of the level the screen stands on.
        SelectLevelTable();
        return SelDataSet;
    });
    // A decoded browse reply asks for the list to be rebuilt, the same signal backTapped emits.
    connect(&m_link, &PlayerLink::browseLevelDecoded, this, &PlayerScreenLogic::browseListRequested);
}

PlayerScreenLogic::~PlayerScreenLogic()
{
    // The provider's lambda holds this, so it is replaced by an empty one before the object goes.
    m_link.setLevelTableProvider({});
}

void PlayerScreenLogic::keepConAlive()
{
    if (keepAlive)
        keepAlive();
}

void PlayerScreenLogic::FormShow()
{
    keepConAlive();
    if (FirstStart) {
        // The flag is cleared before opening, so a failed open is not retried.
        FirstStart = false;
        m_data.OpenDataSets();
    }
    m_link.SearchPlayers();
}

void PlayerScreenLogic::moduleTapped(int index)
{
    keepConAlive();
    // The search stops even when the index turns out to be out of range.
    m_link.stopSearch();
    if (index < 0 || index >= m_link.IPList.size())
        return;
    m_selectedPlayer = index;
    // The address changes before the link is closed, and the three requests follow in that order.
    m_link.SelZoneIP = m_link.IPList[index];
    m_link.closeLink();
    m_link.SendCommand(PlayerRequests::topLevel());
    m_link.AskNowPlaying();
    m_link.AskVolume();
    Q_EMIT playerChosen();
}

void PlayerScreenLogic::sourceTapped(Source source)
{
    keepConAlive();
    Q_EMIT logCleared();
    // Choosing a source restarts browsing at level 1.
    SelectedLevel = 1;
    SelectLevelTable();
    DataView &top = m_data.cdsTopLevel;
    if (top.isActive()) {
        // The source's row is found by its exact title, for example "Line In" for LineIn, and the
        // URL is read while the filter is still on.
        top.setFilter(u"Title = '%1'"_s.arg(QString::fromUtf16(info(source).title)));
        const bool found = top.recordCount() > 0;
        const QString url = found ? top.fieldText(u"URL") : QString();
        top.clearFilter();
        // With no matching row nothing is sent, but LibItems is still set below.
        if (found)
            m_link.SendCommand(PlayerRequests::sourceBrowse(url));
    }
    // Marks that the next entry tap chooses a library category by its caption instead of reading a
    // table row.
    LibItems = source == Source::Library;
}

void PlayerScreenLogic::browseEntryTapped(int position, const QString &caption)
{
    QString request;
    bool play = false;
    if (LibItems) {
        // The caption is compared in lower case: "Albums" gives the albums category, and any other
        // caption asks for the default list.
        const QString category = caption.toLower();
        request = category == u"artists" || category == u"albums" || category == u"genres"
                      ? PlayerRequests::libraryCategory(category)
                      : PlayerRequests::libraryDefault();
    } else {
        if (!SelDataSet || !SelDataSet->isActive())
            return;
        SelDataSet->clearFilter();
        // Record numbers are 1-based, so list position 0 is record 1; the request still carries
        // the 0-based position.
        SelDataSet->setRecNo(position + 1);
        const QString url = SelDataSet->fieldText(u"URL");
        const QString parent = SelDataSet->fieldText(u"Parent");
        const QString var = SelDataSet->fieldText(u"Var");
        const QString mac = m_link.MacList.value(m_selectedPlayer);
        if (SelDataSet->fieldBool(u"Invoke")) {
            play = true;
            m_link.closeLink();
            request = PlayerRequests::itemPlay(var, position, parent, mac);
            Q_EMIT playRequested();
        } else {
            request = PlayerRequests::itemBrowse(url, var, position, parent, mac);
            Q_EMIT waitingStarted();
        }
    }
    // Only a browse moves one level deeper, and it does so before sending, so the provider hands
    // the reply the new level's table.
    if (!play) {
        ++SelectedLevel;
        SelectLevelTable();
    }
    // SelDataSet may now be the deeper level's table, and any filter left on it is cleared.
    if (SelDataSet && SelDataSet->isActive())
        SelDataSet->clearFilter();
    // LibItems applies to one tap only.
    LibItems = false;
    m_link.SendCommand(request);
}

void PlayerScreenLogic::backTapped()
{
    --SelectedLevel;
    SelectLevelTable();
    Q_EMIT browseListRequested();
}

void PlayerScreenLogic::playTapped()
{
    m_link.SendCommand(PlayerRequests::play());
}

void PlayerScreenLogic::pauseTapped()
{
    m_link.SendCommand(PlayerRequests::pause());
}

void PlayerScreenLogic::stopTapped()
{
    m_link.SendCommand(PlayerRequests::stop());
}

void PlayerScreenLogic::muteTapped(bool on)
{
    m_link.SendCommand(PlayerRequests::mute(on));
    // The volume is asked again so that the mute state shown follows the change.
    m_link.AskVolume();
}

void PlayerScreenLogic::volumeReleased(int position)
{
    m_link.SendCommand(PlayerRequests::setVolume(position));
}

void PlayerScreenLogic::nowPlayingTapped()
{
    m_link.AskNowPlaying();
}

void PlayerScreenLogic::refreshTapped()
{
    keepConAlive();
    m_link.SearchPlayers();
}

void PlayerScreenLogic::SelectLevelTable()
{
    // levelChanged is emitted even when the level has no table.
    Q_EMIT levelChanged(SelectedLevel);
    DataView *table = m_data.levelTable(SelectedLevel);
    if (!table) {
        Q_EMIT messageRequested(u"NiveauFout"_s);
        return;
    }
    SelDataSet = table;
}

QList<bool> PlayerScreenLogic::visibleSources()
{
    // Every entry stays false when the top-level table is not open.
    QList<bool> visible(SourceCount, false);
    DataView &top = m_data.cdsTopLevel;
    if (!top.isActive())
        return visible;
    for (int i = 0; i < SourceCount; ++i) {
        // These are Like patterns with % wildcards: %Line%In% matches the title "Line In". The
        // filter is cleared once, after the loop.
        top.setFilter(u"Title Like '%1'"_s.arg(QString::fromUtf16(kSources[i].pattern)));
        visible[i] = top.recordCount() > 0;
    }
    top.clearFilter();
    return visible;
}

QList<PlayerScreenLogic::BrowseEntry> PlayerScreenLogic::browseEntries()
{
    QList<BrowseEntry> entries;
    if (!SelDataSet || !SelDataSet->isActive())
        return entries;
    SelDataSet->clearFilter();
    // Field indexes are looked up once, and the rows are read straight from the table without
    // moving the current record.
    const DataTable &t = *SelDataSet->table();
    const int title = t.fieldIndex(u"Title"), subtitle = t.fieldIndex(u"SubTitle"),
              icon = t.fieldIndex(u"Icon"), headerFooter = t.fieldIndex(u"HeaderFooter");
    // Rows come in the view's order, so entry i stands for record i + 1.
    const QList<int> rows = SelDataSet->visibleRows();
    entries.reserve(rows.size());
    for (int row : rows) {
        BrowseEntry entry;
        entry.caption = t.value(row, title).toString();
        const QString sub = t.value(row, subtitle).toString();
        // A subtitle is joined as "Title - SubTitle"; a row with an empty subtitle keeps its bare
        // title.
        if (!sub.isEmpty())
            entry.caption += u" - "_s + sub;
        entry.icon = t.value(row, icon).toString();
        entry.headerFooter = t.value(row, headerFooter).toBool();
        entries.append(entry);
    }
    // The view is left on its first record.
    SelDataSet->first();
    return entries;
}
