<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>DialogOkWindow</name>
    <message>
        <location filename="../qml/dialogs/DialogOkWindow.qml" line="57"/>
        <source>Ok</source>
        <translation>Ок</translation>
    </message>
</context>
<context>
    <name>DialogWindow</name>
    <message>
        <location filename="../qml/dialogs/DialogWindow.qml" line="61"/>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <location filename="../qml/dialogs/DialogWindow.qml" line="68"/>
        <source>No</source>
        <translation>Нет</translation>
    </message>
</context>
<context>
    <name>LirraCannotStart</name>
    <message>
        <location filename="../qml/tests/LirraCannotStart.qml" line="25"/>
        <source>The project could not be opened</source>
        <translation>Не удалось открыть проект</translation>
    </message>
</context>
<context>
    <name>LirraVideo</name>
    <message>
        <location filename="../qml/controls/LirraVideo.qml" line="26"/>
        <source>The video could not be loaded from the link</source>
        <translation>Не удалось загрузить видео по ссылке</translation>
    </message>
    <message>
        <location filename="../qml/controls/LirraVideo.qml" line="99"/>
        <source>Paste an internet link to video</source>
        <translation>Вставьте ссылку на видео из интернета</translation>
    </message>
    <message>
        <location filename="../qml/controls/LirraVideo.qml" line="155"/>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <location filename="../qml/controls/LirraVideo.qml" line="163"/>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
</context>
<context>
    <name>NotReadyStartDialog</name>
    <message>
        <location filename="../qml/dialogs/NotReadyStartDialog.qml" line="5"/>
        <source>This test is not ready to start it.<byte value="xd"/>
Please, open editor and fill all fields</source>
        <translation>Тест не готов к запуску.<byte value="xd"/>
Откройте редактор и заполните все поля</translation>
    </message>
</context>
<context>
    <name>BackgroundSelector</name>
    <message>
        <source>Background</source>
        <translation>Фон</translation>
    </message>
</context>
<context>
    <name>LirraBottomMenu</name>
    <message>
        <source>Sound</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Далее</translation>
    </message>
</context>
<context>
    <name>LirraContentPage</name>
    <message>
        <source>Multi answer</source>
        <translation>Несколько ответов</translation>
    </message>
    <message>
        <source>Single answer</source>
        <translation>Один ответ</translation>
    </message>
    <message>
        <source>Text answer</source>
        <translation>Ответ текстом</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>LirraEmptyTestDelegate</name>
    <message>
        <source>Type here your text...</source>
        <translation>Введите текст...</translation>
    </message>
</context>
<context>
    <name>LirraMainConten</name>
    <message>
        <source>Open the sound</source>
        <translation>Открыть звук</translation>
    </message>
    <message>
        <source>All files (*.m4a | *.mp3 | *.m4b | *.m4p | *.caf | *.wav | *.amr)</source>
        <translation>Все файлы (*.m4a | *.mp3 | *.m4b | *.m4p | *.caf | *.wav | *.amr)</translation>
    </message>
</context>
<context>
    <name>LirraMainPage</name>
    <message>
        <source>Type a title here ...</source>
        <translation>Введите название теста ...</translation>
    </message>
    <message>
        <source>Type a description here ...</source>
        <translation>Введите описание теста ...</translation>
    </message>
</context>
<context>
    <name>RightMenu</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Фон</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Библиотека</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Видео</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Тест</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Клавиатура</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Один<byte value="xd"/>
ответ</translation>
    </message>
    <message>
        <source>Multy</source>
        <translation>Несколько<byte value="xd"/>
ответов</translation>
    </message>
    <message>
        <source>Text<byte value="xd"/>
test</source>
        <translation>Ответ<byte value="xd"/>
текстом</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <location filename="../qml/main.qml" line="40"/>
        <source>Page</source>
        <translation>Страница</translation>
    </message>
    <message>
        <location filename="../qml/main.qml" line="110"/>
        <source>Saved successfully</source>
        <translation>Сохранено успешно</translation>
    </message>
    <message>
        <location filename="../qml/main.qml" line="111"/>
        <location filename="../qml/main.qml" line="116"/>
        <source>The project could not be saved</source>
        <translation>Не удалось сохранить проект</translation>
    </message>
    <message>
        <location filename="../qml/main.qml" line="112"/>
        <source>The project could not be opened</source>
        <translation>Не удалось открыть проект</translation>
    </message>
    <message>
        <location filename="../qml/main.qml" line="123"/>
        <source>The result report could not be saved</source>
        <translation>Не удалось сохранить отчёт о результатах</translation>
    </message>
    <message>
        <location filename="../qml/main.qml" line="122"/>
        <source>Are you sure you would like to delete the page?</source>
        <translation>Вы уверены, что хотите удалить страницу?</translation>
    </message>
    <message>
        <location filename="../qml/main.qml" line="127"/>
        <source>Are you sure you would like to delete the test?</source>
        <translation>Вы уверены, что хотите удалить тест?</translation>
    </message>
    <message>
        <location filename="../qml/main.qml" line="133"/>
        <source>Are you sure you would like to change the test?<byte value="xd"/>
Current test will be deleted</source>
        <translation>Вы уверены, что хотите изменить тип задания?<byte value="xd"/>
Текущее задание будет удалено</translation>
    </message>
    <message>
        <location filename="../qml/main.qml" line="142"/>
        <source>Would you like to save the project?</source>
        <translation>Сохранить проект?</translation>
    </message>
    <message>
        <location filename="../qml/main.qml" line="147"/>
        <source>Are you sure you would like to clear the page?</source>
        <translation>Вы уверены, что хотите очистить страницу?</translation>
    </message>
    <message>
        <location filename="../qml/main.qml" line="152"/>
        <source>Are you sure you would like to delete the picture?</source>
        <translation>Вы уверены, что хотите удалить изображение?</translation>
    </message>
    <message>
        <location filename="../qml/main.qml" line="157"/>
        <source>There are questions which you didn&apos;t answere. Are you sure you would like to finish the test?</source>
        <translation>Вы ответили не на все вопросы. Вы уверены, что хотите завершить тест?</translation>
    </message>
</context>
<context>
    <name>LirraTextField</name>
    <message>
        <location filename="../qml/controls/LirraTextField.qml" line="142"/>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <location filename="../qml/controls/LirraTextField.qml" line="150"/>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
</context>
<context>
    <name>LirraChoiceAnswer</name>
    <message>
        <location filename="../qml/controls/LirraChoiceAnswer.qml" line="142"/>
        <source>Type your answer here ...</source>
        <translation>Введите ответ ...</translation>
    </message>
    <message>
        <location filename="../qml/controls/LirraChoiceAnswer.qml" line="183"/>
        <source>Correct</source>
        <translation>Верно</translation>
    </message>
    <message>
        <location filename="../qml/controls/LirraChoiceAnswer.qml" line="183"/>
        <source>Uncorrect</source>
        <translation>Неверно</translation>
    </message>
</context>
<context>
    <name>LirraTextAnswerButton</name>
    <message>
        <location filename="../qml/controls/LirraTextAnswerButton.qml" line="34"/>
        <source>Type your answer here ...</source>
        <translation>Введите ответ ...</translation>
    </message>
</context>
<context>
    <name>LirraChoiceForm</name>
    <message>
        <location filename="../qml/LirraChoiceForm.qml" line="87"/>
        <source>Type a question here ...</source>
        <translation>Введите вопрос ...</translation>
    </message>
</context>
<context>
    <name>LirraTextForm</name>
    <message>
        <location filename="../qml/LirraTextForm.qml" line="91"/>
        <source>Type a question here ...</source>
        <translation>Введите вопрос ...</translation>
    </message>
    <message>
        <location filename="../qml/LirraTextForm.qml" line="153"/>
        <source>Correct answeres:</source>
        <translation>Правильные ответы:</translation>
    </message>
</context>
<context>
    <name>LirraFormatControl</name>
    <message>
        <location filename="../qml/controls/LirraFormatControl.qml" line="130"/>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
</context>
<context>
    <name>LirraResultPage</name>
    <message>
        <location filename="../qml/LirraResultPage.qml" line="74"/>
        <source>Ready</source>
        <translation>Готово</translation>
    </message>
    <message>
        <location filename="../qml/LirraResultPage.qml" line="97"/>
        <source>Your result:</source>
        <translation>Ваш результат:</translation>
    </message>
    <message>
        <location filename="../qml/LirraResultPage.qml" line="105"/>
        <source>Appraisal:</source>
        <translation>Оценка:</translation>
    </message>
</context>
<context>
    <name>SettingsTestDialog</name>
    <message>
        <location filename="../qml/dialogs/SettingsTestDialog.qml" line="28"/>
        <source>Result</source>
        <translation>Результат</translation>
    </message>
    <message>
        <location filename="../qml/dialogs/SettingsTestDialog.qml" line="39"/>
        <source>from</source>
        <translation>от</translation>
    </message>
    <message>
        <location filename="../qml/dialogs/SettingsTestDialog.qml" line="80"/>
        <source>Shuffle answeres</source>
        <translation>Перемешивать ответы</translation>
    </message>
    <message>
        <location filename="../qml/dialogs/SettingsTestDialog.qml" line="86"/>
        <source>Show result</source>
        <translation>Показывать результат</translation>
    </message>
    <message>
        <location filename="../qml/dialogs/SettingsTestDialog.qml" line="93"/>
        <source>Save result</source>
        <translation>Сохранять результат</translation>
    </message>
    <message>
        <location filename="../qml/dialogs/SettingsTestDialog.qml" line="99"/>
        <source>Function is available in offline mode. A file with result saves on desktop</source>
        <translation>Функция доступна в автономном режиме. Файл с результатом сохраняется на рабочем столе</translation>
    </message>
</context>
<context>
    <name>LeftMenuDelegate</name>
    <message>
        <location filename="../qml/controls/LeftMenuDelegate.qml" line="205"/>
        <source>Clone</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <location filename="../qml/controls/LeftMenuDelegate.qml" line="213"/>
        <source>Remove background</source>
        <translation>Удалить фон</translation>
    </message>
    <message>
        <location filename="../qml/controls/LeftMenuDelegate.qml" line="224"/>
        <source>Remove sound</source>
        <translation>Удалить звук</translation>
    </message>
    <message>
        <location filename="../qml/controls/LeftMenuDelegate.qml" line="234"/>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>LeftMenu</name>
    <message>
        <location filename="../qml/LeftMenu.qml" line="44"/>
        <source>Project</source>
        <translation>Проект</translation>
    </message>
    <message>
        <location filename="../qml/LeftMenu.qml" line="44"/>
        <source>All files</source>
        <translation>Все файлы</translation>
    </message>
    <message>
        <location filename="../qml/LeftMenu.qml" line="427"/>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <location filename="../qml/LeftMenu.qml" line="433"/>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <location filename="../qml/LeftMenu.qml" line="439"/>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <location filename="../qml/LeftMenu.qml" line="447"/>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <location filename="../qml/LeftMenu.qml" line="482"/>
        <source>About product</source>
        <translation>О продукте</translation>
    </message>
</context>
<context>
    <name>ImageGallery</name>
    <message>
        <source>Library</source>
        <translation>Библиотека</translation>
    </message>
    <message>
        <source>Start searching...</source>
        <translation>Начните поиск...</translation>
    </message>
    <message>
        <source>Create folder</source>
        <translation>Создать папку</translation>
    </message>
    <message>
        <source>Add file</source>
        <translation>Добавить файл</translation>
    </message>
    <message>
        <source>Home page</source>
        <translation>Главная страница</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Вырезать</translation>
    </message>
    <message>
        <source>Create gallery</source>
        <translation>Создать галерею</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Use as background</source>
        <translation>Использовать как фон</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Select an image file</source>
        <translation>Выберите файл изображения</translation>
    </message>
    <message>
        <source>Image files (*.jpg *.png)</source>
        <translation>Файлы изображений (*.jpg *.png)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
</context>
</TS>
