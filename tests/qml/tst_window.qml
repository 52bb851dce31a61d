import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import QtWebEngine 1.10
import "qrc:/lib/addresses.js" as Addresses
import "qrc:/lib/layout.js" as Layout

// The main window as the player creates it: start-up state, dialogs, banner,
// clock, the shell's stacking and bindings.
TestCase {
    id: testCase
    name: "Window"
    when: windowShown

    property var win: null

    function createWindow(args) {
        testHost.setCommandLine(args || [])
        var component = Qt.createComponent("qrc:/main")
        compare(component.status, Component.Ready, component.errorString())
        win = component.createObject(null)
        verify(win !== null)
        return win
    }

    function child(name) {
        var item = findChild(win, name)
        verify(item !== null, "no child " + name)
        return item
    }

    // Every test starts from a first run: no settings store yet.
    function init() {
        var store = testHost.settingsDatabaseFile()
        testHost.forgetSettingsConnection()
        verify(testHost.removePath(store.substring(0, store.lastIndexOf("/"))))
    }

    function cleanup() {
        if (win) {
            win.destroy()
            win = null
            wait(0)
        }
    }

    function test_firstRunDefaults() {
        createWindow([])
        compare(win.adresseDuNavigateur, "file:///" + testHost.buildDir.replace(/^\/+/, ""))
        compare(win.bezelActif, true)
        compare(win.bezelActifOrigine, true)
        compare(win.modeEcran, 0)
        compare(win.screenEmulationSource, "")
        compare(win.dateAndTime, true)
        compare(win.isSWF, false)
        compare(win.source, "")
        compare(child("webviewFlash").url.toString(), "")
        // Nothing shown yet: the backdrop shows through the view.
        compare(child("webviewFlash").backgroundColor, Qt.rgba(0, 0, 0, 0))
    }

    function test_optionsWithoutSource() {
        createWindow(["-nodatetime", "-SCREENTYPE:Scanlines", "-fullscreen", "-picturesfolder:C:\\Shots"])
        compare(win.dateAndTime, false)
        compare(win.modeEcran, 2)
        compare(win.screenEmulationSource, "qrc:/img/scanlines.png")
        compare(win.folderPictures, "C:/Shots")
        var header = child("header")
        compare(header.height, 0)
        tryCompare(header, "visible", false, 2000)
        // No source: nothing loaded, no game.
        compare(win.isSWF, false)
    }

    function test_storedSettingsApplied() {
        // The first run stores the defaults.
        createWindow([])
        compare(win.modeEcran, 0)
        compare(win.dateAndTime, true)
        win.setScreenMode(1)
        win.chooseBezel(false)
        win.showClock(false)
        win.saveSettings()
        win.destroy()
        createWindow([])
        compare(win.modeEcran, 1)
        compare(win.screenEmulationSource, "qrc:/img/crt.png")
        compare(win.bezelActif, false)
        compare(win.bezelActifOrigine, false)
        compare(win.dateAndTime, false)
        win.setScreenMode(0)
        win.chooseBezel(true)
        win.showClock(true)
        // An internet page hides the bezel; the choice saved stays the user's.
        child("webviewFlash").openPage("http://127.0.0.1:9/")
        compare(win.bezelActif, false)
        win.saveSettings()
        win.destroy()
        createWindow([])
        compare(win.bezelActif, true)
    }

    function test_dialogGeometry_data() {
        return [
            { tag: "internet", name: "internetAdresseDialog" },
            { tag: "about", name: "aProposDialog" },
            { tag: "help", name: "aideDialog" },
            { tag: "not found", name: "pasSWFDialog" },
            { tag: "quit", name: "quitterVRLDialog" }
        ]
    }

    function test_dialogGeometry(data) {
        createWindow([])
        var dialog = child(data.name)
        dialog.open()
        tryCompare(dialog, "opened", true, 3000)
        var sizes = [[1000, 700], [600, 650]]
        for (var i = 0; i < sizes.length; ++i) {
            win.width = sizes[i][0]
            win.height = sizes[i][1]
            // The window returns to full screen whenever it is activated:
            // the dialog follows the area it is shown in, whichever it is.
            var area = dialog.parent
            var near = function (a, b) { return Math.abs(a - b) < 0.5 }
            tryVerify(function () {
                return near(dialog.width, Math.min(area.width, area.height) * 0.75)
                        && near(dialog.x, (area.width - dialog.width) / 2)
                        && near(dialog.y, (area.height - dialog.height) / 2)
            }, 3000, "dialog at " + [dialog.x, dialog.y, dialog.width, dialog.height] + " in " + [area.width, area.height])
        }
        verify(dialog.title.indexOf("<font color='white'>") === 0)
        dialog.close()
    }

    // The keyboard road through the dialogs (a pad's d-pad, A and B arrive
    // as the same keys): each opens with a choice in focus, the arrows move
    // between choices, Return, Enter and Space press, Escape closes.
    function test_keyboardRoad_data() {
        return [
            { tag: "quit: Yes first, down to No", name: "quitterVRLDialog", first: Dialog.Yes,
              keys: [Qt.Key_Down, Qt.Key_Return], before: Dialog.No },
            { tag: "about: Return", name: "aProposDialog", first: Dialog.Close, keys: [Qt.Key_Return] },
            { tag: "help: Space", name: "aideDialog", first: Dialog.Close, keys: [Qt.Key_Space] },
            { tag: "message: Enter", name: "internetGameFailedDialog", first: Dialog.Close, keys: [Qt.Key_Enter] },
            { tag: "message: Escape", name: "internetGameFailedDialog", first: Dialog.Close, keys: [Qt.Key_Escape] },
            // Open stays out of reach while the address is not valid.
            { tag: "address: down from the field", name: "internetAdresseDialog", first: "adresseWebText",
              keys: [Qt.Key_Down, Qt.Key_Return], before: Dialog.Cancel }
        ]
    }

    function test_keyboardRoad(data) {
        createWindow([])
        tryCompare(win, "active", true, 3000)
        var dialog = child(data.name)
        var closings = 0
        var rejected = function () { closings += 1 }
        dialog.rejected.connect(rejected)
        dialog.open()
        tryCompare(dialog, "opened", true, 3000)
        var first = typeof data.first === "string" ? child(data.first) : dialog.standardButton(data.first)
        tryCompare(win, "activeFocusItem", first, 1000)
        compare(child("pads").gameKeys, false)
        for (var i = 0; i < data.keys.length; ++i) {
            if (i === data.keys.length - 1 && data.before !== undefined)
                compare(win.activeFocusItem, dialog.standardButton(data.before))
            keyClick(data.keys[i])
        }
        tryCompare(dialog, "visible", false, 3000)
        compare(closings, 1)
        compare(win.closingDown, false)
        dialog.rejected.disconnect(rejected)
        tryCompare(child("pads"), "gameKeys", true, 1000)
    }

    // Whatever the shell shows over the game answers the pads, not the game.
    // A window each: closing some of these messages ends the player.
    function test_everyDialogTakesThePads_data() {
        return ["aProposDialog", "aideDialog", "internetAdresseDialog", "pasSWFDialog",
                "gameCannotStartDialog", "internetGameFailedDialog", "rendererLostDialog",
                "quitterVRLDialog", "gameStoppedDialog"].map(function (name) {
            return { tag: name, name: name }
        })
    }

    function test_everyDialogTakesThePads(data) {
        createWindow([])
        var pads = child("pads")
        compare(pads.gameKeys, true)
        var dialog = child(data.name)
        dialog.open()
        tryCompare(dialog, "opened", true, 3000)
        compare(pads.gameKeys, false)
        compare(pads.shellKeys, true)
    }

    function test_aboutVersion() {
        createWindow([])
        compare(child("versionLabel").text, "Version 1.0.2 (11/04/2021).")
    }

    function test_helpTexts() {
        createWindow(["-help"])
        var dialog = child("aideDialog")
        tryCompare(dialog, "opened", true, 3000)
        var english = child("aideAnglais").text
        verify(english.indexOf("<u>Command line options available</u> :<br><br>\n" + " ".repeat(24) + "> <b>-source:</b>") === 0)
        verify(/\n {20}<br>$/.test(english))
        verify(child("aideFrancais").text.indexOf("<u>Lignes de commandes disponibles</u>") === 0)
        dialog.close()
    }

    function test_addressValidator_data() {
        return [
            { tag: "https with path", text: "https://www.example.com/games/a.swf", ok: true },
            { tag: "http", text: "http://example.com", ok: true },
            { tag: "ftp", text: "ftp://files.example.org/x", ok: true },
            { tag: "no scheme, slashes", text: "//example.com", ok: true },
            { tag: "port of 2 digits", text: "https://example.com:80/x", ok: true },
            { tag: "port of 5 digits", text: "https://example.com:65535", ok: true },
            { tag: "port of 1 digit", text: "https://example.com:8", ok: false },
            { tag: "port of 6 digits", text: "https://example.com:123456", ok: false },
            { tag: "user and password", text: "https://me:secret@example.com/", ok: true },
            { tag: "public ip", text: "http://8.8.8.8/", ok: true },
            { tag: "ip upper bounds", text: "http://223.255.255.254", ok: true },
            { tag: "ip first 224", text: "http://224.1.1.1", ok: false },
            { tag: "ip last 255", text: "http://8.8.8.255", ok: false },
            { tag: "ip last 0", text: "http://8.8.8.0", ok: false },
            { tag: "private 10", text: "http://10.0.0.1", ok: false },
            { tag: "loopback", text: "http://127.0.0.1:8080/", ok: false },
            { tag: "link-local", text: "http://169.254.1.1", ok: false },
            { tag: "private 192.168", text: "http://192.168.1.20/game", ok: false },
            { tag: "private 172.16", text: "http://172.16.0.1", ok: false },
            { tag: "private 172.31", text: "http://172.31.255.1", ok: false },
            { tag: "public 172.32", text: "http://172.32.0.1", ok: true },
            { tag: "no double slash", text: "https:example.com", ok: false },
            { tag: "bare machine name", text: "http://localhost", ok: false },
            { tag: "blank inside", text: "https://exa mple.com", ok: false },
            { tag: "blank in path", text: "https://example.com/a b", ok: false },
            { tag: "file address", text: "file:///home/me/a.swf", ok: false },
            { tag: "non-ascii domain", text: "https://jeux.café.fr/", ok: true },
            { tag: "idn top label", text: "http://例え.テスト", ok: true },
            { tag: "capitals refused", text: "HTTPS://EXAMPLE.COM", ok: false },
            { tag: "trailing dot", text: "https://example.com.", ok: true },
            { tag: "query", text: "https://example.com?x=1", ok: true },
            { tag: "fragment", text: "https://example.com#top", ok: true },
            { tag: "underscore inside label", text: "https://my_site.example.com", ok: true },
            { tag: "hyphen at label end", text: "https://bad-.example.com", ok: false },
            { tag: "empty", text: "", ok: false },
            // What the engine reaches decides, however the address is written.
            { tag: "loopback behind user info in the fragment", text: "http://127.0.0.1:18650/page.html#@example.com", ok: false },
            { tag: "loopback behind user info in the path", text: "http://127.0.0.1/x/@example.com/", ok: false },
            { tag: "loopback behind a backslash", text: "http://127.0.0.1\\@example.com/", ok: false },
            { tag: "loopback as user info's end", text: "http://example.com@127.0.0.1/", ok: false },
            { tag: "full-width loopback", text: "http://127.0.0.\uff11\uff12/", ok: false },
            { tag: "localhost subdomain", text: "http://games.localhost/", ok: false },
            { tag: "decimal loopback", text: "http://2130706433/", ok: false },
            { tag: "hex loopback", text: "http://0x7f.0.0.1/", ok: false },
            { tag: "ipv6 loopback", text: "http://[::1]:8080/", ok: false },
            { tag: "ipv4-mapped ipv6", text: "http://[::ffff:127.0.0.1]/", ok: false },
            { tag: "loopback with a soft hyphen", text: "http://127.0.0.\uff11\u00ad/", ok: false },
            { tag: "circled loopback with a zero-width space", text: "http://a@\u2460\u2461\u2466.0.0.\u2460\u200b/", ok: false },
            { tag: "localhost with a zero-width joiner", text: "http://x.localhost\u200d/", ok: false },
            { tag: "documentation range", text: "http://192.0.2.2/", ok: false },
            { tag: "user info before a public host", text: "https://me@example.com/a.swf", ok: true }
        ]
    }

    function test_addressValidator(data) {
        if (!win)
            createWindow([])
        var field = child("adresseWebText")
        field.text = data.text
        // The field's pattern lets nothing through that is accepted; the
        // host check refuses what the pattern cannot see.
        if (data.ok)
            verify(field.acceptableInput)
        compare(Addresses.isAcceptableInternetAddress(data.text), data.ok)
        var dialog = child("internetAdresseDialog")
        compare(dialog.standardButton(Dialog.Open).enabled, data.ok)
        field.text = ""
    }

    function test_addressDialogAcceptAndCancel() {
        createWindow([])
        var dialog = child("internetAdresseDialog")
        var field = child("adresseWebText")
        dialog.open()
        tryCompare(dialog, "opened", true, 3000)
        compare(field.text, "")
        compare(field.placeholderText, "Adresse internet/internet address (https://....)")
        compare(dialog.standardButton(Dialog.Open).enabled, false)
        // Typing through the keyboard: the validator refuses a blank.
        field.forceActiveFocus()
        keyClick("h")
        compare(field.text, "h")
        compare(dialog.standardButton(Dialog.Open).enabled, false)
        field.text = "https://example.com/jeu"
        compare(dialog.standardButton(Dialog.Open).enabled, true)
        dialog.reject()
        tryCompare(dialog, "opened", false, 3000)
        compare(field.text, "https://example.com/jeu")
        // After a crash the game came back from: the page opened next gets
        // its own reload on its first crash.
        var watch = findChild(win, "pageWatch")
        watch.rendererCrashes = 1
        dialog.open()
        tryCompare(dialog, "opened", true, 3000)
        dialog.accept()
        // The page opens once the game shown has ended (its last saves).
        tryCompare(watch, "rendererCrashes", 0, 5000)
        compare(field.text, "")
        compare(dialog.standardButton(Dialog.Open).enabled, false)
        compare(win.isSWF, false)
        compare(child("webviewFlash").url.toString(), "https://example.com/jeu")
        compare(win.bezelActif, false)
    }

    // A SWF address from the dialog plays in the game page; when its movie
    // fails, a dialog says why and the player stays (no status 2 then).
    function test_addressDialogPlaysASwfAddress() {
        createWindow([])
        var dialog = child("internetAdresseDialog")
        dialog.open()
        tryCompare(dialog, "opened", true, 3000)
        child("adresseWebText").text = "https://example.invalid/jeux/Mon%20Jeu.SWF"
        dialog.accept()
        compare(win.source, "https://example.invalid/jeux/Mon%20Jeu.SWF")
        compare(child("webviewFlash").url.toString(),
                Addresses.gamePageAddress("https://example.invalid/jeux/Mon%20Jeu.SWF", "", ""))
        compare(win.isSWF, true)
        maintenance.internetGameFailed("the server answered 404")
        var failed = child("internetGameFailedDialog")
        tryCompare(failed, "opened", true, 3000)
        compare(win.sourceRefused, false)
        compare(child("pasSWFDialog").opened, false)
    }

    function test_bannerStates() {
        createWindow([])
        var infos = child("infos")
        var timer = child("timerInfos")
        var text = child("infosText")
        var icon = child("infosIcon")
        compare(infos.visible, false)
        win.sauvegardeCapture = true
        child("media").ouvrir()
        tryCompare(infos, "visible", true, 500)
        tryCompare(infos, "width", 260, 1000)
        tryCompare(infos, "height", 70, 1000)
        verify(timer.running)
        compare(text.text, "Capture d'écran réussie !<br>Screenshot successful !")
        compare(String(icon.icon.color), "#808080")
        // The open banner follows the outcome.
        win.sauvegardeCapture = false
        compare(text.text, "La capture d'écran a échoué...<br>Screenshot failed...")
        compare(String(icon.icon.color), "#b22222")
        // Opening again does not restart the countdown.
        wait(1000)
        child("media").ouvrir()
        tryCompare(infos, "visible", false, 4600)
        verify(!timer.running)
        // Reopening while closing animates from the current size.
        child("media").ouvrir()
        wait(50)
        child("media").fermer()
        wait(60)
        child("media").ouvrir()
        verify(timer.running)
        tryCompare(infos, "width", 260, 1000)
        // Stays 5 pixels from the bottom-left corner when the window is resized.
        win.height = 500
        compare(infos.x, 5)
        tryCompare(infos, "y", 500 - 70 - 5, 1000)
    }

    function test_clock() {
        createWindow([])
        var clock = child("tempsHeure")
        compare(clock.visible, true)
        compare(clock.text, "")
        tryVerify(function () { return clock.text !== "" }, 1500)
        var lines = clock.text.split("<br>")
        compare(lines.length, 2)
        compare(lines[0], lines[0].toUpperCase())
        verify(/^\d{2}:\d{2}:\d{2}$/.test(lines[1]), lines[1])
        verify(/ \d{2} .* \d{4}$/.test(lines[0]), lines[0])
        win.dateAndTime = false
        compare(clock.visible, false)
        var frozen = clock.text
        wait(1200)
        compare(clock.text, frozen)
        compare(clock.z, 5)
        compare(clock.opacity, 0.4)
    }

    // Drawn later: a higher z, or the same z and declared later.
    function drawnOver(upper, lower) {
        if (upper.z !== lower.z)
            return upper.z > lower.z
        var siblings = upper.parent.children
        var order = function (item) { for (var i = 0; i < siblings.length; ++i) if (siblings[i] === item) return i; return -1 }
        return order(upper) > order(lower)
    }

    // The backdrop shows through the transparent game view; the screen
    // overlay and the bezel lie over the game, the header over them, the
    // pointer dot over the header, the banner over everything.
    function test_stacking() {
        createWindow([])
        var layers = ["background", "webviewFlash", "screenOverlay", "screenBezel", "exitFullScreenButton",
                      "mouseAreaPerso", "header", "cursorPerso", "media"]
        for (var i = 1; i < layers.length; ++i)
            verify(drawnOver(child(layers[i]), child(layers[i - 1])), layers[i] + " is not over " + layers[i - 1])
        compare(child("webviewFlash").backgroundColor, Qt.rgba(0, 0, 0, 0))
    }

    function test_overlayFollowsMode() {
        createWindow([])
        var overlay = child("screenOverlay")
        win.setScreenMode(1)
        compare(overlay.fillMode, Image.TileVertically)
        compare(String(overlay.source), "qrc:/img/crt.png")
        win.setScreenMode(2)
        compare(overlay.fillMode, Image.TileHorizontally)
        compare(String(overlay.source), "qrc:/img/scanlines.png")
        win.setScreenMode(0)
        compare(String(overlay.source), "")
    }

    function reportPage(name, script) {
        var page = testHost.tempDir + "/report page/" + name + ".html"
        verify(testHost.writeFile(page, "<html><body style='background:#000'><script>" + script
                                  + "</script></body></html>"))
        return "file://" + page.replace(/ /g, "%20")
    }

    // The game page, for a movie that never comes (so it reports nothing of
    // its own), then the script run in it: what the window hears is the
    // game page speaking.
    function openGamePage(name) {
        var view = child("webviewFlash")
        var loaded = false
        var onLoading = function (request) {
            loaded = loaded || request.status === WebEngineView.LoadSucceededStatus
        }
        view.loadingChanged.connect(onLoading)
        view.url = Addresses.gamePageAddress(testHost.tempDir + "/" + name + ".swf", "", "")
        // The new page itself, not the one it replaces.
        tryVerify(function () { return loaded }, 15000)
        view.loadingChanged.disconnect(onLoading)
        verify(Addresses.isGamePageAddress(view.url))
    }

    function runInGamePage(name, script) {
        openGamePage(name)
        child("webviewFlash").runJavaScript(script)
    }

    // The bezel as drawn, with and without it: its opening lets the game's
    // rectangle through untouched, its frame covers what lies just outside.
    function checkBezelOpening(left, top, width, height) {
        var overlay = child("screenOverlay")
        tryCompare(child("screenBezel"), "status", Image.Ready, 5000)
        waitForRendering(win.contentItem)
        var framed = grabImage(win.contentItem)
        win.chooseBezel(false)
        compare(child("screenBezel").visible, false)
        compare(overlay.visible, false)
        waitForRendering(win.contentItem)
        var bare = grabImage(win.contentItem)
        win.chooseBezel(true)
        var corners = [[left, top], [left + width - 1, top], [left, top + height - 1],
                       [left + width - 1, top + height - 1]]
        for (var i = 0; i < corners.length; ++i) {
            var x = corners[i][0], y = corners[i][1]
            var outX = x === left ? x - 3 : x + 3, outY = y === top ? y - 3 : y + 3
            verify(Qt.colorEqual(framed.pixel(x, y), bare.pixel(x, y)), "the bezel covers the game at " + x + "," + y)
            verify(!Qt.colorEqual(framed.pixel(outX, outY), bare.pixel(outX, outY)),
                   "the bezel leaves " + outX + "," + outY + " bare")
        }
    }

    function test_sizeReportSizesTheBezel() {
        createWindow([])
        var bezel = child("screenBezel")
        compare(bezel.visible, false)
        // The page's own prefix (frame.js, which it loads).
        runInGamePage("size", "console.log(SIZE_REPORT_PREFIX + '640x480');")
        tryCompare(win, "widthJeu", 640, 15000)
        compare(win.heightJeu, 480)
        compare(win.isSWF, true)
        verify(bezel.visible)
        // The game's rectangle in the page's whole pixels; the bezel frames it.
        var view = child("webviewFlash")
        var left = Math.floor((view.width - 640) / 2), top = Math.floor((view.height - 480) / 2)
        var rect = win.cadrageCapture
        compare([rect.x, rect.y, rect.width, rect.height], [left, top, 640, 480])
        checkBezelOpening(left, top, 640, 480)
        // The size holds when the window changes, the place follows the
        // page's centring; only a new report changes the size.
        win.height = win.height - 100
        compare(win.cadrageCapture.height, 480)
        compare(win.cadrageCapture.y, Math.floor((view.height - 480) / 2))
    }

    // Only the page's whole size report, with two positive whole numbers,
    // sizes the bezel; the window asks the page nothing back.
    function test_sizeReportIgnoresOtherMessages_data() {
        return [
            { tag: "no size yet", script: "console.error('Ruffle: cannot load');" },
            { tag: "zero size", script: "console.log(SIZE_REPORT_PREFIX + '0x480');" },
            { tag: "not numbers", script: "console.log(SIZE_REPORT_PREFIX + 'NaNxNaN');" },
            { tag: "more than the size", script: "console.log(SIZE_REPORT_PREFIX + '640x480 and then some');" },
            { tag: "size without the prefix", script: "console.log('game shown at 640x480');" },
            { tag: "other messages only", script: "window.widthPlay = 640; window.heightPlay = 480; console.log('hello');" }
        ]
    }

    function test_sizeReportIgnoresOtherMessages(data) {
        createWindow([])
        var view = child("webviewFlash")
        openGamePage("other")
        var messages = 0
        // The page's and Ruffle's own words on the missing movie are not the
        // window's doing.
        var counter = function (level, message) {
            if (!/Ruffle|%c|Loading SWF file|WebAssembly|could not start|^size test done$/.test(message))
                messages += 1
        }
        var done = false
        var marker = function (level, message) { done = done || message === "size test done" }
        view.javaScriptConsoleMessage.connect(counter)
        view.javaScriptConsoleMessage.connect(marker)
        // Messages arrive in order: once the marker is heard, so was the rest.
        view.runJavaScript(data.script + "console.log('size test done');")
        tryVerify(function () { return done }, 10000)
        view.javaScriptConsoleMessage.disconnect(counter)
        view.javaScriptConsoleMessage.disconnect(marker)
        compare(win.widthJeu, 0)
        compare(child("screenBezel").width, 0)
        verify(messages <= 1, messages + " console messages")
    }

    // A game page that stops answering (a loop that never yields) is
    // noticed: its reason on screen, and the page let go so that it spins
    // no more.
    function test_stuckGamePageIsNoticed() {
        createWindow([])
        runInGamePage("stuck", "window.setTimeout(function () { for (;;) {} }, 0);")
        var dialog = child("gameStoppedDialog")
        tryCompare(dialog, "opened", true, Layout.STUCK_PAGE_MS + 15000)
        verify(dialog.message.indexOf("stopped answering") >= 0, dialog.message)
        compare(child("webviewFlash").lifecycleState, WebEngineView.LifecycleState.Discarded)
    }

    // A page may only send the view to internet addresses.
    function test_newViewRequests() {
        createWindow([])
        var view = child("webviewFlash")
        var opener = reportPage("opener", "")
        view.url = opener
        tryCompare(view, "loading", false, 15000)
        opener = view.url.toString()
        compare(win.isSWF, false)
        var refused = ["file:///etc/passwd", "javascript:alert(1)", "data:text/html,x", opener]
        for (var i = 0; i < refused.length; ++i) {
            win.followNewViewRequest(refused[i])
            compare(view.url.toString(), opener, refused[i])
        }
        compare(view.backgroundColor, Qt.rgba(0, 0, 0, 0))
        win.followNewViewRequest("http://127.0.0.1:9/")
        compare(view.url.toString(), "http://127.0.0.1:9/")
        // Internet pages do not see through to the backdrop.
        compare(view.backgroundColor, Qt.rgba(1, 1, 1, 1))
    }

    function test_captureBeforeAnySizeFails() {
        createWindow([])
        win.sauvegardeCapture = true
        win.capture()
        // Nothing to grab yet: the banner must not claim success.
        compare(win.sauvegardeCapture, false)
        compare(child("infosText").text, "La capture d'écran a échoué...<br>Screenshot failed...")
    }

    function test_exitFullScreenButton() {
        createWindow(["-fullscreen"])
        var header = child("header")
        var button = child("exitFullScreenButton")
        tryCompare(header, "visible", false, 2000)
        tryCompare(button, "opacity", 0.8, 2000)
        // Real pointer clicks through the X server are covered end to end.
        button.clicked()
        compare(header.height, 48)
        // The header fades back in; the button fades out once it shows.
        tryCompare(header, "visible", true, 500)
        tryCompare(header, "opacity", 1, 2000)
        tryCompare(button, "visible", false, 2000)
    }
}
