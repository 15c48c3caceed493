/*
 * Defines only the constructor and destructor of the abstract bus interface.
 */
#include "panel/busport.h"

BusPort::BusPort(QObject *parent) : QObject(parent) {}

BusPort::~BusPort() = default;
