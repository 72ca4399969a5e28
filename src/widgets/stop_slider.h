#pragma once

#include <QAbstractSlider>
#include <QPointer>

namespace quillmint {

// A horizontal Material slider that stops only at `divisions + 1` evenly spaced values from `firstValue` to
// `lastValue`. Its QAbstractSlider value, minimum() and maximum() are stop indices (0 to divisions), so no
// value between stops can ever be set; stopValue() maps the index back. Pressing anywhere on the track
// jumps to the nearest stop, and a bubble above the thumb shows the stop's value while the slider is held.
// The arrow keys move it one stop; keyboard focus shows a dark ring around the thumb. The mouse wheel leaves
// the value alone and scrolls whatever holds the slider.
class StopSlider : public QAbstractSlider {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;

    // `preferredWidth` is the width the slider asks for; it takes whatever its row gives it.
    StopSlider(double firstValue, double lastValue, int divisions, int preferredWidth,
               QWidget *parent = nullptr);

    double stopValue() const;
    // Moves to the stop nearest `value`.
    void setStopValue(double value);
    double valueOfStop(int stop) const;
    // The stop nearest `x` in widget coordinates, and the x of a stop's centre.
    int stopAt(double x) const;
    double xOfStop(int stop) const;
    // The value bubble, shown while the slider is held.
    QWidget *valueIndicator() const { return _bubble; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void sliderChange(SliderChange change) override;

private:
    void showBubble();
    void placeBubble();
    double trackLeft() const;
    double trackRight() const;
    // The stop at `fraction` (0 to 1) of the way along the track.
    int nearestStop(double fraction) const;

    double _firstValue;
    double _lastValue;
    int _preferredWidth;
    QPointer<QWidget> _bubble;
};

} // namespace quillmint
