/*
 * Simulates the members of a bus answering the telegrams that clients send. The constructor copies
 * the project's members, indexes them by address and group in m_byPoint, and preloads clock
 * registers from the project's clock rows. receive assembles multi-telegram commands from
 * per-client state (a pending Data, Value/Settings, or a Program sequence). It dispatches on the
 * function code to handlers that append answers to out, then applies the fault set for the
 * member's kind. The read-back methods expose member state for tests, and floodStep yields
 * spontaneous reports for load tests.
 */
#include "bussimulator.h"

#include <algorithm>

namespace {

constexpr quint8 NotHeating = 16;
constexpr quint8 Heating = 17;
constexpr int HeatingQuestion = 26;
constexpr int ColourQuestion = 3;
// Readouts 18..41 cover switches 1..24.
constexpr int FirstSwitchReadout = 18; // switch s is asked with s + 17
constexpr int LastSwitchReadout = 41;

Telegram make(int address, FunctionCode code, int group)
{
    return Telegram::make(address, code, group);
}

} // namespace

BusSimulator::BusSimulator(const SimProject &project) : m_clockRows(project.clockRows)
{
    for (const SimMember &info : project.members) {
        Member member;
        member.info = info;
        m_members.append(member);
        const int index = int(m_members.size()) - 1;
        const int point = key(info.address, info.group);
        // A special module listed also as an ordinary member is simulated as the module.
        const auto it = m_byPoint.constFind(point);
        // The first member listed at a point wins, with one exception: a special module replaces
        // an ordinary member there. A later ordinary member never displaces anything.
        if (it == m_byPoint.cend() || (m_members.at(*it).info.kind() == SimMember::Kind::Ordinary &&
                                       info.kind() != SimMember::Kind::Ordinary))
            m_byPoint.insert(point, index);
    }

    // Clock modules start with the programmes the project holds.
    for (Member &member : m_members) {
        if (member.info.kind() != SimMember::Kind::Clock)
            continue;
        for (const SimClockRow &row : std::as_const(m_clockRows)) {
            // Only register-1 rows carry the time, date and month, and each one fills registers
            // 2..4 of its switch.
            if (row.memberId != member.info.memberId || row.reg != 1)
                continue;
            const auto regs = switchRegisters(member.info.address, member.info.group, row.switchNr);
            // The hour byte packs two flags above the hour. For example, hour 7, enabled, with a
            // nonzero flank gives 7 + 64 + 128 = 199.
            const int hourByte = row.hour + (row.enabled ? 64 : 0) + (row.flank != 0 ? 128 : 0);
            member.registers.insert(regs[2], {quint8(row.minute), quint8(hourByte)});
            member.registers.insert(regs[3], {quint8(row.dow), quint8(row.day)});
            member.registers.insert(regs[4], {quint8(row.month), 0});
        }
    }
}

BusSimulator::Member *BusSimulator::find(int address, int group)
{
    const auto it = m_byPoint.constFind(key(address, group));
    return it == m_byPoint.cend() ? nullptr : &m_members[*it];
}

const BusSimulator::Member *BusSimulator::find(int address, int group) const
{
    const auto it = m_byPoint.constFind(key(address, group));
    return it == m_byPoint.cend() ? nullptr : &m_members.at(*it);
}

QList<Telegram> BusSimulator::receive(int client, Telegram telegram)
{
    QList<Telegram> out;
    // operator[] creates a default state for a client not seen before.
    ClientState &state = m_clients[client];

    // A programming sequence: Program to a clock module, one data pair (any bytes), then a Null
    // telegram naming the register. Anything else breaks the sequence off.
    if (state.programMember >= 0) {
        // The first telegram after Program is kept as the data pair, whatever its function code.
        if (!state.programData) {
            state.programData = telegram;
            return out;
        }
        const int memberIndex = state.programMember;
        const Telegram data = *state.programData;
        // The sequence is cleared before the Null check. A non-Null third telegram ends the
        // sequence and is then handled below like any other telegram.
        state.programMember = -1;
        state.programData.reset();
        if (telegram.function() == FunctionCode::Null) {
            // The register number comes from the Null telegram's address; the bytes come from the
            // stored pair.
            m_members[memberIndex].registers.insert(telegram.address(), {data.byte0, data.byte1});
            return out;
        }
    }

    Member *member = find(telegram.address(), telegram.group());
    // With no member, kind falls back to Ordinary, which also keeps the fault step from running.
    const SimMember::Kind kind = member ? member->info.kind() : SimMember::Kind::Ordinary;

    switch (telegram.function()) {
    case FunctionCode::Data:
        // Only the latest Data is kept. Select and Timer/Direct consume it even when no member
        // answers at that point.
        state.data = telegram;
        break;
    case FunctionCode::Select:
        if (member && state.data)
            select(*member, *state.data, out);
        state.data.reset();
        break;
    case FunctionCode::TimerDirect:
        if (member && state.data)
            timerDirect(*member, *state.data);
        state.data.reset();
        break;
    case FunctionCode::Program:
        // The pointer difference gives the member's index. The next two telegrams from this client
        // then belong to the sequence.
        if (member && kind == SimMember::Kind::Clock)
            state.programMember = int(member - m_members.data());
        break;
    case FunctionCode::Value:
        state.value = telegram;
        break;
    case FunctionCode::Settings:
        state.settings = telegram;
        break;
    case FunctionCode::System:
        // The Settings telegram carries both parts: its group selects manual (0) or comfort 1..4,
        // and its byte0 is the value. Groups above 4 are ignored, and the pending Value and
        // Settings are dropped in every case.
        if (member && kind == SimMember::Kind::Thermostat && state.settings) {
            // Value, Settings, System: group 0 is a manual set-point, group n stores comfort n.
            const int n = state.settings->group();
            const int value = state.settings->byte0;
            Thermostat &t = member->thermostat;
            if (n == 0) {
                t.setPoint2 = value;
                t.comfort = 0;
            } else if (n <= 4) {
                t.comforts[n] = value;
                if (t.comfort == n)
                    t.setPoint2 = value;
            }
        }
        state.value.reset();
        state.settings.reset();
        break;
    case FunctionCode::Status:
        if (member)
            status(*member, out);
        break;
    case FunctionCode::Set:
    case FunctionCode::Reset:
    case FunctionCode::Toggle:
        if (!member)
            break;
        // An ordinary member reports its new state. An RGB Reset clears channels and loop without
        // answering. Set, Reset and Toggle to thermostats and clocks are ignored.
        if (kind == SimMember::Kind::Ordinary) {
            if (telegram.function() == FunctionCode::Toggle)
                member->on = !member->on;
            else
                member->on = telegram.function() == FunctionCode::Set;
            out.append(make(member->info.address, member->on ? FunctionCode::Set : FunctionCode::Reset,
                            member->info.group));
        } else if (kind == SimMember::Kind::Rgb && telegram.function() == FunctionCode::Reset) {
            member->rgb = Rgb();
        }
        break;
    default:
        break;
    }

    // A faulty module: what it would have answered is lost, or turns into noise.
    if (member && kind != SimMember::Kind::Ordinary && !out.isEmpty()) {
        switch (moduleFault(kind)) {
        case ModuleFault::Answers:
            break;
        case ModuleFault::Silent:
            out.clear();
            break;
        case ModuleFault::Garbage:
            for (Telegram &answer : out) {
                // Each answer is replaced by one built from the low two bytes of a fresh random
                // number, so the count of answers is unchanged.
                const quint32 noise = m_garbage.generate();
                answer = Telegram{quint8(noise), quint8(noise >> 8)};
            }
            break;
        }
    }
    return out;
}

void BusSimulator::forgetClient(int client)
{
    // Dropping the state also discards any half-built Data, Value/Settings or Program sequence of
    // that client.
    m_clients.remove(client);
}

Telegram BusSimulator::floodStep()
{
    // The list is rebuilt on each call from the members that own a point. It is sorted below
    // because QHash iteration order is unspecified.
    QList<int> ordinary;
    for (auto it = m_byPoint.cbegin(); it != m_byPoint.cend(); ++it) {
        if (m_members.at(*it).info.kind() == SimMember::Kind::Ordinary)
            ordinary.append(*it);
    }
    // With three ordinary members, steps 0, 1, 2, 3 pick members 0, 1, 2, 0, so the fourth step
    // switches the first one back.
    const int step = m_floodNext++;
    if (ordinary.isEmpty()) {
        // No members: walk the addresses of group 0, switching them on and then off.
        const bool on = (step / 255) % 2 == 0;
        return make(1 + step % 255, on ? FunctionCode::Set : FunctionCode::Reset, 0);
    }
    std::sort(ordinary.begin(), ordinary.end());
    Member &member = m_members[ordinary.at(step % ordinary.size())];
    member.on = !member.on;
    return make(member.info.address, member.on ? FunctionCode::Set : FunctionCode::Reset, member.info.group);
}

void BusSimulator::setModuleFault(SimMember::Kind kind, ModuleFault fault)
{
    if (kind == SimMember::Kind::Ordinary)
        return;
    // Indexed by kind; the table has four entries.
    m_faults[std::size_t(kind)] = fault;
}

std::optional<bool> BusSimulator::output(int address, int group) const
{
    const Member *member = find(address, group);
    if (!member || member->info.kind() != SimMember::Kind::Ordinary)
        return std::nullopt;
    return member->on;
}

const BusSimulator::Thermostat *BusSimulator::thermostat(int address, int group) const
{
    const Member *member = find(address, group);
    return member && member->info.kind() == SimMember::Kind::Thermostat ? &member->thermostat : nullptr;
}

const BusSimulator::Rgb *BusSimulator::rgb(int address, int group) const
{
    const Member *member = find(address, group);
    return member && member->info.kind() == SimMember::Kind::Rgb ? &member->rgb : nullptr;
}

std::optional<BusSimulator::RegisterValue> BusSimulator::clockRegister(int address, int group, int reg) const
{
    const Member *member = find(address, group);
    if (!member || member->info.kind() != SimMember::Kind::Clock)
        return std::nullopt;
    // An unwritten register reads as zero bytes, so a known clock module never yields nullopt
    // here.
    return member->registers.value(reg);
}

// Switch 3 with no project rows gives {10, 11, 12, 13, 14}. A reg-1 row with actionNr 40 and a
// reg-2 row with 45 give {40, 46, 42, 43, 44}. Only the first row of each reg counts, and a
// missing reg-2 row copies the first.
std::array<int, 5> BusSimulator::switchRegisters(int address, int group, int switchNr) const
{
    // Where the project says the switch lives (ActionNr of its two rows); five registers a switch
    // from register 0 when it does not say.
    int first = (switchNr - 1) * 5;
    int second = first;
    if (const Member *member = find(address, group)) {
        bool haveFirst = false;
        bool haveSecond = false;
        for (const SimClockRow &row : m_clockRows) {
            if (row.memberId != member->info.memberId || row.switchNr != switchNr)
                continue;
            if (row.reg == 1 && !haveFirst) {
                first = row.actionNr;
                haveFirst = true;
            } else if (row.reg == 2 && !haveSecond) {
                second = row.actionNr;
                haveSecond = true;
            }
        }
        if (haveFirst && !haveSecond)
            second = first;
    }
    return {first, second + 1, first + 2, first + 3, first + 4};
}

void BusSimulator::status(Member &member, QList<Telegram> &out) const
{
    switch (member.info.kind()) {
    case SimMember::Kind::Ordinary:
        out.append(make(member.info.address, member.on ? FunctionCode::Set : FunctionCode::Reset,
                        member.info.group));
        break;
    case SimMember::Kind::Thermostat:
        thermostatStatus(member, out);
        break;
    case SimMember::Kind::Rgb: {
        const auto &c = member.rgb.channels;
        // The module counts as lit when any channel is above zero; the loop value plays no part.
        const bool lit = std::any_of(c.begin(), c.end(), [](int v) { return v > 0; });
        out.append(
            make(member.info.address, lit ? FunctionCode::Set : FunctionCode::Reset, member.info.group));
        break;
    }
    case SimMember::Kind::Clock:
        break; // a clock module has no output to report
    }
}

void BusSimulator::thermostatStatus(Member &member, QList<Telegram> &out) const
{
    const Thermostat &t = member.thermostat;
    // The measured value travels in the address slot of the Value telegram. The Settings telegram
    // carries the set-point with the active comfort as its group.
    out.append(make(t.measured2, FunctionCode::Value, 0));
    out.append(make(t.setPoint2, FunctionCode::Settings, t.comfort));
    out.append(make(member.info.address, FunctionCode::System, member.info.group));
}

void BusSimulator::select(Member &member, Telegram data, QList<Telegram> &out)
{
    const int value = data.byte0;
    switch (member.info.kind()) {
    case SimMember::Kind::Thermostat: {
        Thermostat &t = member.thermostat;
        // The answer reflects the state before this step. With 41 and 42, the first question
        // answers heating and moves the room to 42, and the next answers not heating.
        if (value == HeatingQuestion) {
            out.append(make(t.heating() ? Heating : NotHeating, FunctionCode::System, 15));
            // The room follows the set-point by half a degree at each heating question.
            if (t.measured2 < t.setPoint2)
                ++t.measured2;
            else if (t.measured2 > t.setPoint2)
                --t.measured2;
        } else if (value >= 11 && value <= 14) {
            // Data 11..14 selects comfort 1..4, copies its stored set-point, and reports the three
            // status telegrams.
            t.comfort = value - 10;
            t.setPoint2 = t.comforts[t.comfort];
            thermostatStatus(member, out);
        }
        break;
    }
    case SimMember::Kind::Rgb:
        if (value == ColourQuestion) {
            for (int channel = 0; channel < 4; ++channel)
                out.append(make(member.rgb.channels[channel], FunctionCode::Value, channel + 1));
            out.append(make(member.info.address, FunctionCode::System, member.info.group));
        }
        break;
    case SimMember::Kind::Clock:
        if (value >= FirstSwitchReadout && value <= LastSwitchReadout)
            readout(member, value - 17, out);
        break;
    case SimMember::Kind::Ordinary:
        break;
    }
}

void BusSimulator::timerDirect(Member &member, Telegram data)
{
    if (member.info.kind() != SimMember::Kind::Rgb)
        return;
    // The Data telegram's group picks the channel and its byte0 is the value. Fading and direct
    // both store the final value at once.
    const int k = data.group();
    if (k >= 1 && k <= 4)
        member.rgb.channels[k - 1] = data.byte0; // fading
    else if (k >= 11 && k <= 14)
        member.rgb.channels[k - 11] = data.byte0; // at once
    else if (k == 5)
        member.rgb.loop = data.byte0;
}

void BusSimulator::readout(const Member &member, int switchNr, QList<Telegram> &out) const
{
    // Four telegrams a register: its low byte, its number, its high byte, its number again. The
    // panel takes the low bytes of all five registers and the high bytes of the first four; the
    // nineteenth telegram ends the read-out.
    const auto regs = switchRegisters(member.info.address, member.info.group, switchNr);
    // count / 4 picks the register slot 0..4. Counts 16..18 send the fifth register's low byte,
    // number and high byte, so its second number telegram never goes out.
    for (int count = 0; count < ReadoutLength; ++count) {
        const int reg = regs[std::size_t(count / 4)];
        const RegisterValue value = member.registers.value(reg);
        switch (count % 4) {
        case 0:
            out.append(Telegram{value.low, 0x90});
            break;
        case 1:
            out.append(Telegram{quint8(reg), 0x91});
            break;
        case 2:
            out.append(Telegram{value.high, 0x92});
            break;
        default:
            out.append(Telegram{quint8(reg), 0x93});
            break;
        }
    }
}
