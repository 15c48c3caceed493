/*
 * Records each sent telegram in order and counts the other calls; SendDS sends its two telegrams
 * through SendData, so they also count as keep-alive activity.
 */
#include "support/fakebusport.h"

FakeBusPort::FakeBusPort(QObject *parent) : BusPort(parent) {}

FakeBusPort::~FakeBusPort() = default;

void FakeBusPort::SendData(Telegram telegram)
{
    KeepConAlive();
    sent.append(telegram);
}

void FakeBusPort::SendDS(int dsFunct, int address, int group)
{
    ++monitorClears;
    SendData(Telegram::data(dsFunct));
    SendData(Telegram::select(address, group));
}

void FakeBusPort::SetFonts()
{
    ++setFontsCalls;
    Q_EMIT facesChanged();
}

QList<Telegram> FakeBusPort::takeSent()
{
    return std::exchange(sent, {});
}
