import QtMultimedia 5.15

// The sound a curtain's timer makes when its time is up.
SoundEffect {
    source: "qrc:/files/timer/sound.wav"
}
