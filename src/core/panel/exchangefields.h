#pragma once

#include <QtGlobal>

// The exchange fields between the telegram handling and the screens: the telegram being handled,
// the Receiving flag, the value of the Data telegrams that SendDS and the comfort buttons send, and
// the read-outs that the thermostat, RGB and clock screens start and read. PanelSession owns the
// one instance; the handler writes it, the screens set their flags and read the values.
struct ExchangeFields
{
    // The telegram being handled: byte 0, and byte 1 (reduced to the group while handling).
    quint8 LSB = 0;
    quint8 MSB = 0;
    // True from the start to the end of the handling of a telegram; the polling timers skip their
    // step while it is set. The one flag of its kind: the session's Receiving() reads it.
    bool Receiving = false;

    // The value carried by the Data telegram of SendDS and of the comfort buttons.
    int DSFunct = 0;

    // System: group and address byte of the last System telegram.
    int TSMValGR = 0;
    int TSMValAD = 0;
    // Value: group and address byte of the last Value telegram.
    int TSMValMSB = 0;
    int TSMValLSB = 0;
    // Settings: group and address byte of the last Settings telegram.
    int TSMSettMSB = 0;
    int TSMSettLSB = 0;

    // The thermostat screen awaits a heating-state reply (System with group 15); its address byte.
    bool TSMAskVW = false;
    int TSMAskVWVal = 0;
    // The next System telegram is shown whatever thermostat sent it.
    bool TSMCheckval = false;

    // The RGB screen awaits a read-out; its red, green, blue and white channel values.
    bool AskDMX = false;
    int DMXR = 0;
    int DMXG = 0;
    int DMXB = 0;
    int DMXW = 0;

    // A clock-module read-out is running; the position within it (the clock screen sets 2).
    bool RTCReadOut = false;
    int ReadData = 0;
};
