import QtWebView 1.15

// The page of the web panel; a browser of its own, so it is made only while
// the panel is seen.
WebView {
}
