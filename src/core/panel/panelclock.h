#pragma once

#include <QObject>
#include <QString>

// The clock line every screen shows in its top bar. The main screen's clock timer writes it once a
// second; the screens that exist show it as it changes.
class PanelClock final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanelClock)

public:
    explicit PanelClock(QObject *parent = nullptr);
    ~PanelClock() override;

    const QString &text() const { return m_text; }
    void setText(const QString &text);

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    QString m_text;
};
