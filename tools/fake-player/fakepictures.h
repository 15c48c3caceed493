#pragma once

#include <QByteArray>
#include <QStringView>

// The pictures the fake player serves, drawn from shapes and gradients only (no text, so no fonts
// and no GUI application are needed). The same input always gives the same picture.
namespace FakePictures {

// A 64×64 PNG icon whose colour and shape follow from `name`, so that icons differ.
QByteArray icon(QStringView name);
// A 300×300 JPEG album cover, distinct per album number.
QByteArray albumCover(int album);
// A 300×300 PNG picture for a radio station, distinct per station number.
QByteArray stationPicture(int station);

} // namespace FakePictures
