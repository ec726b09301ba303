// Reading PNG files without Qt's image plugins: every kind of PNG the icons may be comes back as
// the pixels Qt's own reader gives, and what is no PNG file, or only part of one, as a null image.
#include "ui/pngimage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A picture with opaque, half-transparent and transparent pixels in several colours.
QImage sample(QImage::Format format)
{
    // The picture is painted as ARGB32 and converted last, because setPixel on an indexed image
    // expects a palette index instead of a colour. The factors keep each channel within 0 to 255
    // for 7 by 5 pixels: pixel (3, 2) becomes red 108, green 120, blue 140, alpha 128.
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                qRgba(x * 36, y * 60, 200 - x * 20,
                    y == 0       ? 0
                        : x == 3 ? 128
                                 : 255));
    return image.convertToFormat(format);
}

} // namespace

// Compares ui::readPng with Qt's own PNG reader on files written during the run, then feeds it
// damaged or foreign bytes and a path that does not exist. All files live in one temporary
// directory that goes away with the test object; rows reuse the same file names, so each row
// overwrites the file of the one before.
class TstPngImage : public QObject {
    Q_OBJECT

private slots:
    void readsThePixels_data();
    void readsThePixels();
    void noPngIsANullImage_data();
    void noPngIsANullImage();

private:
    QTemporaryDir m_dir;
};

void TstPngImage::readsThePixels_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::newRow("palette, with transparency") << sample(QImage::Format_Indexed8);
    QTest::newRow("RGB") << sample(QImage::Format_RGB32);
    QTest::newRow("RGB with alpha") << sample(QImage::Format_ARGB32);
    QTest::newRow("grey") << sample(QImage::Format_Grayscale8);
    QTest::newRow("one pixel") << sample(QImage::Format_RGB32).copy(2, 2, 1, 1);
}

void TstPngImage::readsThePixels()
{
    QFETCH(QImage, picture);
    const QString path = m_dir.filePath(QStringLiteral("picture.png"));
    QVERIFY(picture.save(path, "PNG"));
    const QImage read = ui::readPng(path);
    QCOMPARE(read.format(), QImage::Format_ARGB32);
    // QImage's comparison treats different formats as unequal, so Qt's result is converted to
    // ARGB32 first.
    QCOMPARE(read, QImage(path).convertToFormat(QImage::Format_ARGB32));
}

void TstPngImage::noPngIsANullImage_data()
{
    QByteArray whole;
    {
        // The inner scope destroys this QFile, which closes and flushes it, before the same path
        // is opened for reading.
        QFile file(m_dir.filePath(QStringLiteral("whole.png")));
        QVERIFY(sample(QImage::Format_RGB32).save(&file, "PNG"));
    }
    QFile file(m_dir.filePath(QStringLiteral("whole.png")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    whole = file.readAll();

    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("text") << QByteArray("not a picture\n");
    // The length is given explicitly because the literal contains zero bytes, at which a plain C
    // string would end.
    QTest::newRow("a GIF header") << QByteArray("GIF89a\x07\x00\x05\x00", 10);
    QTest::newRow("the PNG signature only") << whole.left(8);
    // 33 bytes are the 8-byte signature plus the complete 25-byte IHDR chunk, so the size is known
    // but no pixel data follows.
    QTest::newRow("cut after the header") << whole.left(33);
    // A PNG ends with a 12-byte IEND chunk, so dropping 20 bytes also takes 8 from the chunk
    // before it.
    QTest::newRow("cut in the pixels") << whole.left(whole.size() - 20);
}

void TstPngImage::noPngIsANullImage()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("broken.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    // Closing flushes the buffered bytes, so readPng sees the full content of the row.
    file.close();
    QVERIFY(ui::readPng(path).isNull());
    QVERIFY(ui::readPng(m_dir.filePath(QStringLiteral("missing.png"))).isNull());
}

QTEST_GUILESS_MAIN(TstPngImage)
#include "tst_pngimage.moc"
