#pragma once

#include <QByteArray>
#include <QSize>

// Pictures of a provider that lies or overreaches: small files that make a decoder
// allocate for far more pixels than they carry.
namespace HostilePicture {

// A small JPEG, progressive or baseline, whose frame header declares `declared`.
QByteArray jpeg(const QSize &declared, bool progressive);
// A one-bit palette PNG of `size` in one colour, which deflates to a few bytes a row.
QByteArray flatPng(const QSize &size);

} // namespace HostilePicture
