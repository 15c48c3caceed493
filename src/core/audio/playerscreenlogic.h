#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class DataView;
class PlayerLink;
class TDataModNP;

// What the player screen decides, without the screen: which player is chosen, the browse depth
// and its level table, which request each tap sends, and the entries of the browse list. The
// widgets turn taps into these calls and show what the signals report; the network is the
// PlayerLink's.
class PlayerScreenLogic final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlayerScreenLogic)

public:
    enum class Source
    {
        Library,
        TuneIn,
        Bluetooth,
        LineIn,
    };
    static constexpr int SourceCount = 4;
    static QString sourceCaption(Source source); // "Library", "TuneIn", "Bluetooth", "LineIn"

    // One entry of the browse list, for record number index + 1 of the level table.
    struct BrowseEntry
    {
        QString caption;
        QString icon;
        bool headerFooter = false;
    };

    PlayerScreenLogic(PlayerLink &link, TDataModNP &data, QObject *parent = nullptr);
    ~PlayerScreenLogic() override;

    // Restarts the main screen's idle count; set by the screen.
    std::function<void()> keepAlive;

    int SelectedLevel = 0;
    DataView *SelDataSet = nullptr;
    bool LibItems = false;
    bool FirstStart = true;
    // The module-list index of the chosen player, -1 before one is chosen.
    int selectedPlayer() const { return m_selectedPlayer; }

    // ---- what the controls do ----------------------------------------------------------------
    // The screen is shown: the player data opens on the first show (DataError when it cannot;
    // later shows do not try again), then a new search starts.
    void FormShow();
    void moduleTapped(int index);
    void sourceTapped(Source source);
    void browseEntryTapped(int position, const QString &caption);
    void backTapped();
    void playTapped();
    void pauseTapped();
    void stopTapped();
    void muteTapped(bool on);
    void volumeReleased(int position);
    void nowPlayingTapped();
    void refreshTapped();

    // Maps SelectedLevel to its table; a level outside 0..10 reports "NiveauFout" and keeps the
    // table it had.
    void SelectLevelTable();
    // Which source buttons the top-level table offers.
    QList<bool> visibleSources();
    // The browse list of SelDataSet: one entry per record, in Counter order.
    QList<BrowseEntry> browseEntries();

signals:
    void levelChanged(int level);
    void messageRequested(const QString &text);
    // A player was chosen: the source bar and the transport bar show.
    void playerChosen();
    void logCleared();
    // A browse tap asked for a level: the waiting overlay shows until the list is rebuilt.
    void waitingStarted();
    // A play was asked: the cover view comes in 10 s.
    void playRequested();
    // The browse list is to be rebuilt from SelDataSet (back, or a browse reply).
    void browseListRequested();

private:
    void keepConAlive();

    PlayerLink &m_link;
    TDataModNP &m_data;
    int m_selectedPlayer = -1;
};
