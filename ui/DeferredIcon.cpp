/*
 * Puts an icon engine in front of an icon that does not exist yet. deferredIcon() stores the maker
 * in a shared DeferredPictures; the first request that needs the real icon goes through made(),
 * which builds it, and the engine forwards this and later requests to it.
 */
#include "ui/DeferredIcon.h"

#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>

#include <memory>
#include <optional>
#include <utility>

namespace {

// Shared by an engine and its clones, so the icon is made once.
struct DeferredPictures
{
    std::function<QIcon()> make;
    std::optional<QIcon> icon;

    QIcon &made()
    {
        if (!icon) {
            // An empty function gives a null icon, which is kept like any other result.
            icon = make ? make() : QIcon();
            // Lets go of whatever the function captured, as it is not needed again.
            make = nullptr;
        }
        return *icon;
    }
};

class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::shared_ptr<DeferredPictures> pictures) : m_pictures(std::move(pictures)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // As a pixmap icon paints itself: its picture for the device's pixel
        // ratio, stretched over rect.
        const QPaintDevice *device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, m_pictures->made().pixmap(rect.size(), ratio, mode, state));
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_pictures->made().actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // A ratio of 1 asks the made icon's own engine for exactly this size.
        return m_pictures->made().pixmap(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (scale <= 1.0)
            return pixmap(size, mode, state);
        // The size asked for is in device pixels, while the icon wants it before scaling: 32x32 at
        // scale 2 becomes 16x16 with ratio 2, which is 32 pixels again.
        return m_pictures->made().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
    }

    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        // Makes the icon first, so the addition joins its pictures. As clones share them, they see
        // it too.
        m_pictures->made().addPixmap(pixmap, mode, state);
    }

    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        m_pictures->made().addFile(fileName, size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_pictures->made().availableSizes(mode, state);
    }

    QString iconName() override { return m_pictures->made().name(); }

    // Asks icon directly and not made(), since a mere null check must not build the pictures. It
    // turns true only if the made icon proves null.
    bool isNull() override { return m_pictures->icon && m_pictures->icon->isNull(); }

    QString key() const override { return QStringLiteral("deferred"); }

    // QIcon clones its engine when a copy is changed; the clone shares the pictures, made or not.
    QIconEngine *clone() const override { return new DeferredIconEngine(m_pictures); }

private:
    std::shared_ptr<DeferredPictures> m_pictures;
};

} // namespace

QIcon deferredIcon(std::function<QIcon()> make)
{
    auto pictures = std::make_shared<DeferredPictures>();
    pictures->make = std::move(make);
    return QIcon(new DeferredIconEngine(std::move(pictures)));
}
