<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>solva::CalcRun</name>
    <message>
        <source>
Значение поля %1 &quot;%2&quot;</source>
        <translation>
Value of field %1 &quot;%2&quot;</translation>
    </message>
</context>
<context>
    <name>solva::DrawSetPage</name>
    <message>
        <source>Диапазон оси абсцисс</source>
        <translation>Abscissa range</translation>
    </message>
    <message>
        <source>Диапазон оси ординат</source>
        <translation>Ordinate range</translation>
    </message>
    <message>
        <source>Центр системы координат</source>
        <translation>Origin of coordinates</translation>
    </message>
    <message>
        <source>Шаг числовых значений</source>
        <translation>Tick label step</translation>
    </message>
    <message>
        <source>Количество сегментов подсетки</source>
        <translation>Minor grid segments</translation>
    </message>
    <message>
        <source>Размеры графич. области (pix)</source>
        <translation>Plot area size (pix)</translation>
    </message>
    <message>
        <source>Крупная сетка</source>
        <translation>Major grid</translation>
    </message>
    <message>
        <source>Мелкая сетка</source>
        <translation>Minor grid</translation>
    </message>
    <message>
        <source>Оси координат</source>
        <translation>Coordinate axes</translation>
    </message>
    <message>
        <source>Числовые значения</source>
        <translation>Tick labels</translation>
    </message>
    <message>
        <source>Точное решение</source>
        <translation>Exact solution</translation>
    </message>
    <message>
        <source>Полученное решение</source>
        <translation>Computed solution</translation>
    </message>
    <message>
        <source>Решение по Гауссу</source>
        <translation>Gauss solution</translation>
    </message>
    <message>
        <source>Вписывать график решения</source>
        <translation>Fit the Gauss solution</translation>
    </message>
    <message>
        <source>Графическая область</source>
        <translation>Plot area</translation>
    </message>
    <message>
        <source>Прорисовывать</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>методом Гаусса в окно</source>
        <translation>plot into the window</translation>
    </message>
</context>
<context>
    <name>solva::MethodsPanel</name>
    <message>
        <source>Параметр метода (ALFA, k для tsvd, итерации для cgls) | относительная ошибка, %; жирным - лучшее правило метода, на зелёном - лучшее из всех (без оптимального)</source>
        <translation>Method parameter (ALFA, k for tsvd, iterations for cgls) | relative error, %; bold - the method&apos;s best rule, on green - the best of all (optimal excluded)</translation>
    </message>
</context>
<context>
    <name>solva::NoiseCharts</name>
    <message>
        <source>, нет точного решения</source>
        <translation>, no exact solution</translation>
    </message>
    <message>
        <source>медиана: </source>
        <translation>median: </translation>
    </message>
    <message>
        <source>Ошибка: %1 (медиана, полоса 10–90 %)</source>
        <translation>Error: %1 (median, 10–90 % band)</translation>
    </message>
    <message>
        <source>Отн. уровень шума ‖e‖/‖u₀‖</source>
        <translation>Rel. noise level ‖e‖/‖u₀‖</translation>
    </message>
    <message>
        <source>Отн. ошибка ‖z − z₀‖/‖z₀‖</source>
        <translation>Rel. error ‖z − z₀‖/‖z₀‖</translation>
    </message>
    <message>
        <source>%1
отн. уровень %2 (de %3)
медиана ошибки %4
10 %: %5, 90 %: %6
выборок: %7</source>
        <translation>%1
rel. level %2 (de %3)
median error %4
10 %: %5, 90 %: %6
samples: %7</translation>
    </message>
    <message>
        <source>Неэффективность: %1 (ящик 25–75 %, усы 10–90 %)</source>
        <translation>Inefficiency: %1 (box 25–75 %, whiskers 10–90 %)</translation>
    </message>
    <message>
        <source>Ошибка / оптимальная ошибка</source>
        <translation>Error / optimal error</translation>
    </message>
</context>
<context>
    <name>solva::NoisePage</name>
    <message>
        <source>Уровень de</source>
        <translation>Level de</translation>
    </message>
    <message>
        <source>Отн. уровень</source>
        <translation>Rel. level</translation>
    </message>
    <message>
        <source>Метод</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Правило</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>Медиана ошибки</source>
        <translation>Median error</translation>
    </message>
    <message>
        <source>q10 ошибки</source>
        <translation>Error q10</translation>
    </message>
    <message>
        <source>q90 ошибки</source>
        <translation>Error q90</translation>
    </message>
    <message>
        <source>Худшая ошибка</source>
        <translation>Worst error</translation>
    </message>
    <message>
        <source>Медиана неэфф.</source>
        <translation>Median ineff.</translation>
    </message>
    <message>
        <source>На границе</source>
        <translation>At the boundary</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1: %2</source>
        <translation>Could not write the file %1: %2</translation>
    </message>
    <message>
        <source>Уровни и выборки</source>
        <translation>Levels and samples</translation>
    </message>
    <message>
        <source>Уровни шума de (квадрат нормы ошибки правой части), по возрастанию, через запятую</source>
        <translation>Noise levels de (squared norm of the right-hand side error), ascending, comma-separated</translation>
    </message>
    <message>
        <source>Уровни de:</source>
        <translation>Levels de:</translation>
    </message>
    <message>
        <source>Выборок K на уровень:</source>
        <translation>Samples K per level:</translation>
    </message>
    <message>
        <source>Выборка k использует seed + k − 1</source>
        <translation>Sample k uses seed + k − 1</translation>
    </message>
    <message>
        <source>Начальный seed:</source>
        <translation>Initial seed:</translation>
    </message>
    <message>
        <source>Шум в операторе (уровень h)</source>
        <translation>Noise in the operator (level h)</translation>
    </message>
    <message>
        <source>Методы</source>
        <translation>Methods</translation>
    </message>
    <message>
        <source>Расчёт</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Запустить</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Метод на графиках:</source>
        <translation>Method on the charts:</translation>
    </message>
    <message>
        <source>Графики PNG…</source>
        <translation>Charts PNG…</translation>
    </message>
    <message>
        <source>Графики SVG…</source>
        <translation>Charts SVG…</translation>
    </message>
    <message>
        <source>Строки CSV…</source>
        <translation>Rows CSV…</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Копировать всё</source>
        <translation>Copy all</translation>
    </message>
    <message>
        <source>Сводка по выборкам (щелчок по заголовку — сортировка, Ctrl+C — копировать выделенное)</source>
        <translation>Summary over the samples (click a header to sort, Ctrl+C copies the selection)</translation>
    </message>
    <message>
        <source>Скорость: наклон log медианы ошибки по log относительного уровня ± стандартная ошибка</source>
        <translation>Rate: slope of log median error against log relative level ± standard error</translation>
    </message>
    <message>
        <source>Уровни de</source>
        <translation>Levels de</translation>
    </message>
    <message>
        <source>: список уровней пуст</source>
        <translation>: the list of levels is empty</translation>
    </message>
    <message>
        <source>%1: «%2» — не число</source>
        <translation>%1: “%2” is not a number</translation>
    </message>
    <message>
        <source>%1: «%2» — уровень должен быть больше нуля</source>
        <translation>%1: “%2”: a level must be greater than zero</translation>
    </message>
    <message>
        <source>%1: уровни должны возрастать («%2» после «%3»)</source>
        <translation>%1: levels must increase (“%2” after “%3”)</translation>
    </message>
    <message>
        <source>Начальный seed: «%1» — не целое число от 0 до 18446744073709551615</source>
        <translation>Initial seed: “%1” is not an integer from 0 to 18446744073709551615</translation>
    </message>
    <message>
        <source>Методы: отметьте хотя бы один метод</source>
        <translation>Methods: check at least one method</translation>
    </message>
    <message>
        <source>Нет задачи для расчёта</source>
        <translation>No problem to compute</translation>
    </message>
    <message>
        <source>Подготовка задачи…</source>
        <translation>Preparing the problem…</translation>
    </message>
    <message>
        <source>уровень %1 из %2, выборка %3 из %4 (готово %5 из %6)</source>
        <translation>level %1 of %2, sample %3 of %4 (%5 of %6 done)</translation>
    </message>
    <message>
        <source>Остановлено; показана прежняя статистика</source>
        <translation>Stopped; the previous statistics are shown</translation>
    </message>
    <message>
        <source>Прервано</source>
        <translation>Interrupted</translation>
    </message>
    <message>
        <source>Готово: %1 уровней × %2 выборок, %3 строк за %4 с</source>
        <translation>Done: %1 levels × %2 samples, %3 rows in %4 s</translation>
    </message>
    <message>
        <source>%1 из %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>нет (нужны два уровня с ошибкой)</source>
        <translation>none (needs two levels with an error)</translation>
    </message>
    <message>
        <source> (уровней: %1)</source>
        <translation> (levels: %1)</translation>
    </message>
    <message>
        <source>неизвестное поле или значение: noiseStudy.</source>
        <translation>unknown field or value: noiseStudy.</translation>
    </message>
    <message>
        <source>Статистика шума ещё не собрана</source>
        <translation>The noise statistics have not been collected yet</translation>
    </message>
    <message>
        <source>Экспорт статистики шума</source>
        <translation>Export noise statistics</translation>
    </message>
    <message>
        <source>Записан файл </source>
        <translation>File written: </translation>
    </message>
</context>
<context>
    <name>solva::ParamPage</name>
    <message>
        <source>Нижний предел интегрирования                               a=</source>
        <translation>Lower limit of integration   a=</translation>
    </message>
    <message>
        <source>Верхний предел интегрирования                               b=</source>
        <translation>Upper limit of integration   b=</translation>
    </message>
    <message>
        <source>Левая граница                                                             c=</source>
        <translation>Left boundary   c=</translation>
    </message>
    <message>
        <source>Правая граница                                                           d=</source>
        <translation>Right boundary   d=</translation>
    </message>
    <message>
        <source>Число точек дискретизации интеграла                    n=</source>
        <translation>Grid points of the integral   n=</translation>
    </message>
    <message>
        <source>Число точек дискретизации правой части               m=</source>
        <translation>Grid points of the right-hand side   m=</translation>
    </message>
    <message>
        <source>Погрешность задания правой части                        de=</source>
        <translation>Error of the right-hand side   de=</translation>
    </message>
    <message>
        <source>Погрешность задания оператора                              h=</source>
        <translation>Error of the operator   h=</translation>
    </message>
    <message>
        <source>Начальное значение параметра регуляризации     al=</source>
        <translation>Initial regularization parameter   al=</translation>
    </message>
    <message>
        <source>Максимум итераций в методе хорд                     imax=</source>
        <translation>Max. iterations of the chord method   imax=</translation>
    </message>
    <message>
        <source>Режим поиска                                                           C1=</source>
        <translation>Search mode   C1=</translation>
    </message>
    <message>
        <source>Точность минимума невязки по аргументу</source>
        <translation>Residual minimum tolerance in argument</translation>
    </message>
    <message>
        <source>Точность минимума невязки по функции</source>
        <translation>Residual minimum tolerance in function</translation>
    </message>
    <message>
        <source>Начальное приближение аргументу</source>
        <translation>Initial approximation of the argument</translation>
    </message>
    <message>
        <source>используется значение </source>
        <translation>the value used is </translation>
    </message>
    <message>
        <source>Списки выбора</source>
        <translation>Selection lists</translation>
    </message>
    <message>
        <source>Метод регуляризации</source>
        <translation>Regularization method</translation>
    </message>
    <message>
        <source>Точное решение    z(s)=</source>
        <translation>Exact solution    z(s)=</translation>
    </message>
    <message>
        <source>Уравнение Эйлера</source>
        <translation>Euler equation</translation>
    </message>
    <message>
        <source>Сопряжённые градиенты</source>
        <translation>Conjugate gradients</translation>
    </message>
    <message>
        <source>Начальные параметры</source>
        <translation>Initial parameters</translation>
    </message>
    <message>
        <source>Не задаётся: задача %1 сама задаёт свои сетки — середины n равных ячеек на s ∈ [%2, %3] и x ∈ [%4, %5].</source>
        <translation>Not set here: problem %1 sets its own grids, the midpoints of n equal cells on s ∈ [%2, %3] and x ∈ [%4, %5].</translation>
    </message>
    <message>
        <source>Не задаётся: задача %1 сама задаёт свои сетки.</source>
        <translation>Not set here: problem %1 sets its own grids.</translation>
    </message>
    <message>
        <source>Не задаётся: N и M — размеры матрицы из файла (страница «Задача»); они показаны здесь после расчёта.</source>
        <translation>Not set here: N and M are the sizes of the matrix from the file (page “Problem”); they are shown here after a calculation.</translation>
    </message>
    <message>
        <source>Не задаётся: N = %1 и M = %2 — размеры матрицы из файла.</source>
        <translation>Not set here: N = %1 and M = %2 are the sizes of the matrix from the file.</translation>
    </message>
    <message>
        <source>m = n: задача %1 квадратная, m следует за n.</source>
        <translation>m = n: problem %1 is square, m follows n.</translation>
    </message>
    <message>
        <source>(задаётся на странице «Задача»)</source>
        <translation>(set on the page “Problem”)</translation>
    </message>
</context>
<context>
    <name>solva::PicardChart</name>
    <message>
        <source>Диаграмма Пикара</source>
        <translation>Picard plot</translation>
    </message>
    <message>
        <source>σ, |uᵀU|, отношение</source>
        <translation>σ, |uᵀU|, ratio</translation>
    </message>
    <message>
        <source>Диаграмма Пикара — нет данных (проведите исследование)</source>
        <translation>Picard plot — no data (run a study)</translation>
    </message>
    <message>
        <source>Невязка</source>
        <translation>Residual</translation>
    </message>
    <message>
        <source>Норма</source>
        <translation>Norm</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Невязка, норма, ошибка</source>
        <translation>Residual, norm, error</translation>
    </message>
    <message>
        <source>Величины</source>
        <translation>Quantities</translation>
    </message>
    <message>
        <source> — нет данных</source>
        <translation> — no data</translation>
    </message>
    <message>
        <source>%1 = %2
невязка = %3
норма = %4%5</source>
        <translation>%1 = %2
residual = %3
norm = %4%5</translation>
    </message>
    <message>
        <source>
ошибка = %1 %</source>
        <translation>
error = %1 %</translation>
    </message>
</context>
<context>
    <name>solva::ProblemPage</name>
    <message>
        <source>Задача</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>Свои формулы (задача formula)</source>
        <translation>Own formulas (problem formula)</translation>
    </message>
    <message>
        <source>например 1/((x-s)^2*100+1)</source>
        <translation>e.g. 1/((x-s)^2*100+1)</translation>
    </message>
    <message>
        <source>например EXP(-(s-0.5)^2/0.06)</source>
        <translation>e.g. EXP(-(s-0.5)^2/0.06)</translation>
    </message>
    <message>
        <source>вместо точного решения, например exp(-x^2)</source>
        <translation>instead of the exact solution, e.g. exp(-x^2)</translation>
    </message>
    <message>
        <source>Ядро K(x, s) =</source>
        <translation>Kernel K(x, s) =</translation>
    </message>
    <message>
        <source>Точное решение z(s) =</source>
        <translation>Exact solution z(s) =</translation>
    </message>
    <message>
        <source>или правая часть u(x) =</source>
        <translation>or right-hand side u(x) =</translation>
    </message>
    <message>
        <source>+ - * / ^, скобки, x, s, pi, e, exp, ln, log, sqrt, sin, cos, tan, atan, sinh, cosh, tanh, abs. Сетки и шаги из a, b, c, d, n, m (формула трапеций).</source>
        <translation>+ - * / ^, parentheses, x, s, pi, e, exp, ln, log, sqrt, sin, cos, tan, atan, sinh, cosh, tanh, abs. Grids and steps from a, b, c, d, n, m (trapezoidal rule).</translation>
    </message>
    <message>
        <source>Свои данные (задача data)</source>
        <translation>Own data (problem data)</translation>
    </message>
    <message>
        <source>.npy, Matrix Market или текст</source>
        <translation>.npy, Matrix Market or text</translation>
    </message>
    <message>
        <source>M значений</source>
        <translation>M values</translation>
    </message>
    <message>
        <source>N значений, не обязательно</source>
        <translation>N values, optional</translation>
    </message>
    <message>
        <source>Матрица A (M x N):</source>
        <translation>Matrix A (M x N):</translation>
    </message>
    <message>
        <source>Правая часть U:</source>
        <translation>Right-hand side U:</translation>
    </message>
    <message>
        <source>Точное решение Z0:</source>
        <translation>Exact solution Z0:</translation>
    </message>
    <message>
        <source>Выбрать...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>N и M берутся из файлов; шаги сеток для норм — из a, b, c, d и N, M.</source>
        <translation>N and M are taken from the files; the grid steps for the norms from a, b, c, d and N, M.</translation>
    </message>
    <message>
        <source>
Точные решения: </source>
        <translation>
Exact solutions: </translation>
    </message>
    <message>
        <source>
Ограничение на размер: </source>
        <translation>
Size restriction: </translation>
    </message>
    <message>
        <source>
Квадратная задача: m = n.</source>
        <translation>
Square problem: m = n.</translation>
    </message>
    <message>
        <source>Матрицы (*.npy *.mtx *.txt *.csv *.dat);;Все файлы (*)</source>
        <translation>Matrices (*.npy *.mtx *.txt *.csv *.dat);;All files (*)</translation>
    </message>
</context>
<context>
    <name>solva::ReportPage</name>
    <message>
        <source>Результаты работы программы</source>
        <translation>Results of the program</translation>
    </message>
</context>
<context>
    <name>solva::RunController</name>
    <message>
        <source>Исследование: точка %1 из %2</source>
        <translation>Study: point %1 of %2</translation>
    </message>
    <message>
        <source>Исследование: метод %1 (%2 из %3)</source>
        <translation>Study: method %1 (%2 of %3)</translation>
    </message>
    <message>
        <source>Исследование: график Пикара</source>
        <translation>Study: Picard plot</translation>
    </message>
    <message>
        <source> с</source>
        <translation> s</translation>
    </message>
    <message>
        <source>,</source>
        <comment>decimal separator of the seconds</comment>
        <translation>.</translation>
    </message>
</context>
<context>
    <name>solva::Session</name>
    <message>
        <source>%1: не число</source>
        <translation>%1: not a number</translation>
    </message>
    <message>
        <source>%1: не число: %2</source>
        <translation>%1: not a number: %2</translation>
    </message>
    <message>
        <source>%1: не целое число</source>
        <translation>%1: not an integer</translation>
    </message>
    <message>
        <source>%1: не массив</source>
        <translation>%1: not an array</translation>
    </message>
    <message>
        <source>%1: длина %2 вместо %3</source>
        <translation>%1: length %2 instead of %3</translation>
    </message>
    <message>
        <source>точка исследования: не объект</source>
        <translation>study point: not an object</translation>
    </message>
    <message>
        <source>hasError: не логическое значение</source>
        <translation>hasError: not a boolean</translation>
    </message>
    <message>
        <source>study: methods или picard не массив</source>
        <translation>study: methods or picard is not an array</translation>
    </message>
    <message>
        <source>study: неизвестный метод</source>
        <translation>study: unknown method</translation>
    </message>
    <message>
        <source>study: неизвестное правило метода</source>
        <translation>study: unknown method rule</translation>
    </message>
    <message>
        <source>study: правило метода</source>
        <translation>study: method rule</translation>
    </message>
    <message>
        <source>study: длина Z метода</source>
        <translation>study: length of the method&apos;s Z</translation>
    </message>
    <message>
        <source>study: строка picard</source>
        <translation>study: picard row</translation>
    </message>
    <message>
        <source>study: не объект</source>
        <translation>study: not an object</translation>
    </message>
    <message>
        <source>study: нет sweep или rules</source>
        <translation>study: no sweep or rules</translation>
    </message>
    <message>
        <source>study: правил не %1</source>
        <translation>study: the number of rules is not %1</translation>
    </message>
    <message>
        <source>study: неизвестное правило</source>
        <translation>study: unknown rule</translation>
    </message>
    <message>
        <source>study: длина Z</source>
        <translation>study: length of Z</translation>
    </message>
    <message>
        <source>Файл не в формате JSON: </source>
        <translation>The file is not JSON: </translation>
    </message>
    <message>
        <source>Это не файл сеанса SOLVA</source>
        <translation>This is not a SOLVA session file</translation>
    </message>
    <message>
        <source>Версия файла сеанса не поддерживается: %1</source>
        <translation>Unsupported session file version: %1</translation>
    </message>
    <message>
        <source>В файле сеанса нет полей</source>
        <translation>The session file has no fields</translation>
    </message>
    <message>
        <source>report: не массив</source>
        <translation>report: not an array</translation>
    </message>
    <message>
        <source>report: не строка</source>
        <translation>report: not a string</translation>
    </message>
    <message>
        <source>N, M: недопустимые размеры</source>
        <translation>N, M: invalid sizes</translation>
    </message>
    <message>
        <source>problem: неизвестная задача</source>
        <translation>problem: unknown problem</translation>
    </message>
    <message>
        <source>Файл сеанса повреждён: </source>
        <translation>The session file is damaged: </translation>
    </message>
    <message>
        <source>Не удалось записать файл %1: %2</source>
        <translation>Could not write the file %1: %2</translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1: %2</source>
        <translation>Could not open the file %1: %2</translation>
    </message>
    <message>
        <source>Файл %1 слишком велик</source>
        <translation>The file %1 is too large</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл %1: %2</source>
        <translation>Could not read the file %1: %2</translation>
    </message>
</context>
<context>
    <name>solva::StudyCharts</name>
    <message>
        <source>%1 = %2
невязка = %3
норма = %4</source>
        <translation>%1 = %2
residual = %3
norm = %4</translation>
    </message>
    <message>
        <source>
ошибка = %1 %</source>
        <translation>
error = %1 %</translation>
    </message>
    <message>
        <source>числа итераций</source>
        <translation>the number of iterations</translation>
    </message>
    <message>
        <source>L-кривая (%1)</source>
        <translation>L-curve (%1)</translation>
    </message>
    <message>
        <source>L-кривая: норма решения от невязки</source>
        <translation>L-curve: solution norm against residual</translation>
    </message>
    <message>
        <source>L-кривая %1: норма решения от невязки</source>
        <translation>L-curve %1: solution norm against residual</translation>
    </message>
    <message>
        <source>Невязка ‖Az − u‖</source>
        <translation>Residual ‖Az − u‖</translation>
    </message>
    <message>
        <source>Норма решения ‖z‖ (%1)</source>
        <translation>Solution norm ‖z‖ (%1)</translation>
    </message>
    <message>
        <source>Невязка</source>
        <translation>Residual</translation>
    </message>
    <message>
        <source>Невязка и норма от %1</source>
        <translation>Residual and norm against %1</translation>
    </message>
    <message>
        <source>Невязка, |RHO|</source>
        <translation>Residual, |RHO|</translation>
    </message>
    <message>
        <source>Норма ‖z‖</source>
        <translation>Norm ‖z‖</translation>
    </message>
    <message>
        <source>Ошибка и GCV от %1</source>
        <translation>Error and GCV against %1</translation>
    </message>
    <message>
        <source>Отн. ошибка ‖z − z₀‖/‖z₀‖, %</source>
        <translation>Rel. error ‖z − z₀‖/‖z₀‖, %</translation>
    </message>
    <message>
        <source>Ошибка, %</source>
        <translation>Error, %</translation>
    </message>
    <message>
        <source>Решения z(s)</source>
        <translation>Solutions z(s)</translation>
    </message>
    <message>
        <source>Расчёт, ALFA </source>
        <translation>Run, ALFA </translation>
    </message>
    <message>
        <source>Правило</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>z Гаусса</source>
        <translation>Gauss z</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1: %2</source>
        <translation>Could not write the file %1: %2</translation>
    </message>
    <message>
        <source>L-кривая (перебор)</source>
        <translation>L-curve (sweep)</translation>
    </message>
    <message>
        <source>Норма (правая ось)</source>
        <translation>Norm (right axis)</translation>
    </message>
    <message>
        <source>GCV (правая ось)</source>
        <translation>GCV (right axis)</translation>
    </message>
    <message>
        <source>Точное</source>
        <translation>Exact</translation>
    </message>
    <message>
        <source>Гаусс (пр. ось)</source>
        <translation>Gauss (right axis)</translation>
    </message>
    <message>
        <source>кривая</source>
        <translation>curve</translation>
    </message>
</context>
<context>
    <name>solva::StudyPage</name>
    <message>
        <source>Невязка</source>
        <translation>Residual</translation>
    </message>
    <message>
        <source>Норма</source>
        <translation>Norm</translation>
    </message>
    <message>
        <source>Ошибка, %</source>
        <translation>Error, %</translation>
    </message>
    <message>
        <source>ALFA расчёта</source>
        <translation>run&apos;s ALFA</translation>
    </message>
    <message>
        <source>на нижней границе</source>
        <translation>at the lower end</translation>
    </message>
    <message>
        <source>на верхней границе</source>
        <translation>at the upper end</translation>
    </message>
    <message>
        <source>Данные</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Шум в правой части (уровень de), seed</source>
        <translation>Noise in the right-hand side (level de), seed</translation>
    </message>
    <message>
        <source>Шум в операторе (уровень h)</source>
        <translation>Noise in the operator (level h)</translation>
    </message>
    <message>
        <source>Перебор ALFA</source>
        <translation>ALFA sweep</translation>
    </message>
    <message>
        <source>по задаче</source>
        <translation>auto</translation>
    </message>
    <message>
        <source>от</source>
        <translation>from</translation>
    </message>
    <message>
        <source>до</source>
        <translation>to</translation>
    </message>
    <message>
        <source>точек</source>
        <translation>points</translation>
    </message>
    <message>
        <source>Исследовать</source>
        <translation>Study</translation>
    </message>
    <message>
        <source>Решение по Гауссу (своя ось)</source>
        <translation>Gauss solution (own axis)</translation>
    </message>
    <message>
        <source>Весь график</source>
        <translation>Whole chart</translation>
    </message>
    <message>
        <source>Показать все графики целиком</source>
        <translation>Show all charts in full</translation>
    </message>
    <message>
        <source>Рамка мышью — увеличить,
двойной щелчок — весь график,
наведите на точку — её значения</source>
        <translation>Frame: zoom in,
double-click: all,
hover: values</translation>
    </message>
    <message>
        <source>Правило</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>Отметка</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Относительная ошибка ‖z − z₀‖/‖z₀‖ в процентах; щелчок — сортировать</source>
        <translation>Relative error ‖z − z₀‖/‖z₀‖ in per cent; click to sort</translation>
    </message>
    <message>
        <source>%1: не число: %2</source>
        <translation>%1: not a number: %2</translation>
    </message>
    <message>
        <source>%1: не целое число: %2</source>
        <translation>%1: not an integer: %2</translation>
    </message>
    <message>
        <source>Правило выбрало конец диапазона перебора: его ответ — граница, а не найденный экстремум; расширьте диапазон ALFA</source>
        <translation>The rule chose an end of the sweep range: its answer is the boundary, not an extremum found; widen the ALFA range</translation>
    </message>
    <message>
        <source>Ближе всех к оптимальному ALFA по ошибке</source>
        <translation>Closest to the optimal ALFA by the error</translation>
    </message>
    <message>
        <source>Экспорт CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>неизвестное поле или значение: studyLayout.</source>
        <translation>unknown field or value: studyLayout.</translation>
    </message>
</context>
<context>
    <name>solva::StudyRun</name>
    <message>
        <source>Исследование: нет законченного расчёта</source>
        <translation>Study: no finished calculation</translation>
    </message>
</context>
<context>
    <name>solva::TableTools</name>
    <message>
        <source>Не удалось записать файл %1: %2</source>
        <translation>Could not write the file %1: %2</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Выделить всё</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Экспорт CSV…</source>
        <translation>Export CSV…</translation>
    </message>
    <message>
        <source>Экспорт CSV</source>
        <translation>Export CSV</translation>
    </message>
</context>
<context>
    <name>solva::WindowMessages</name>
    <message>
        <source>Шум в правой части, seed</source>
        <translation>Noise of the right-hand side, seed</translation>
    </message>
    <message>
        <source>Шум в операторе</source>
        <translation>Noise of the operator</translation>
    </message>
    <message>
        <source>Перебор ALFA «от»</source>
        <translation>ALFA sweep “from”</translation>
    </message>
    <message>
        <source>Перебор ALFA «до»</source>
        <translation>ALFA sweep “to”</translation>
    </message>
    <message>
        <source>Перебор ALFA «точек»</source>
        <translation>ALFA sweep “points”</translation>
    </message>
    <message>
        <source>Ядро K(x, s)</source>
        <translation>Kernel K(x, s)</translation>
    </message>
    <message>
        <source>Точное решение z(s)</source>
        <translation>Exact solution z(s)</translation>
    </message>
    <message>
        <source>Правая часть u(x)</source>
        <translation>Right-hand side u(x)</translation>
    </message>
    <message>
        <source>Матрица A (M x N)</source>
        <translation>Matrix A (M x N)</translation>
    </message>
    <message>
        <source>Правая часть U</source>
        <translation>Right-hand side U</translation>
    </message>
    <message>
        <source>Точное решение Z0</source>
        <translation>Exact solution Z0</translation>
    </message>
</context>
<context>
    <name>solva::ZoomChartView</name>
    <message>
        <source>Во всю страницу</source>
        <translation>Fill the page</translation>
    </message>
    <message>
        <source>Вернуть на страницу</source>
        <translation>Back to the page</translation>
    </message>
    <message>
        <source>Весь график</source>
        <translation>Whole chart</translation>
    </message>
    <message>
        <source>Экспорт PNG…</source>
        <translation>Export PNG…</translation>
    </message>
    <message>
        <source>Экспорт SVG…</source>
        <translation>Export SVG…</translation>
    </message>
    <message>
        <source>Этот график не экспортируется</source>
        <translation>This chart cannot be exported</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
</context>
<context>
    <name>solva::fmAbout</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>   Программа SOLVA предназначена для изучения регуляризованного решения ...</source>
        <translation>   SOLVA is a program for studying the regularized solution of ...</translation>
    </message>
</context>
<context>
    <name>solva::fmAutor</name>
    <message>
        <source>Об авторе</source>
        <translation>About the author</translation>
    </message>
    <message>
        <source>SOLVA, версия 1.0
Регуляризация интегральных
уравнений Фредгольма 1-го рода
сглаживающим функционалом.
Учебно-исследовательская программа.

Разработка: команда проекта SOLVA
Свободное использование в обучении.</source>
        <translation>SOLVA, version 1.0
Regularization of Fredholm
integral equations of the 1st kind
by the smoothing functional.
A teaching and research program.

Developed by the SOLVA project team
Free to use in teaching.</translation>
    </message>
</context>
<context>
    <name>solva::fmMain</name>
    <message>
        <source>Расчёт остановлен</source>
        <translation>Calculation stopped</translation>
    </message>
    <message>
        <source>  Параметры уравнения  </source>
        <translation>  Equation Parameters  </translation>
    </message>
    <message>
        <source>   Отчет  </source>
        <translation>   Report  </translation>
    </message>
    <message>
        <source>  График   </source>
        <translation>  Plot   </translation>
    </message>
    <message>
        <source>  Графические параметры  </source>
        <translation>  Drawing Settings  </translation>
    </message>
    <message>
        <source>  Исследование  </source>
        <translation>  Study  </translation>
    </message>
    <message>
        <source>  Статистика шума  </source>
        <translation>  Noise Statistics  </translation>
    </message>
    <message>
        <source>  Задача  </source>
        <translation>  Problem  </translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Save As ...</source>
        <translation>Save As ...</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Загрузить данные...</source>
        <translation>Load Data...</translation>
    </message>
    <message>
        <source>Последние файлы</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Отчёт (текст UTF-8) ...</source>
        <translation>Report (UTF-8 text) ...</translation>
    </message>
    <message>
        <source>График (PNG) ...</source>
        <translation>Plot (PNG) ...</translation>
    </message>
    <message>
        <source>График (SVG) ...</source>
        <translation>Plot (SVG) ...</translation>
    </message>
    <message>
        <source>L-кривая (PNG) ...</source>
        <translation>L-curve (PNG) ...</translation>
    </message>
    <message>
        <source>L-кривая (SVG) ...</source>
        <translation>L-curve (SVG) ...</translation>
    </message>
    <message>
        <source>Невязка и норма от ALFA (PNG) ...</source>
        <translation>Residual and norm against ALFA (PNG) ...</translation>
    </message>
    <message>
        <source>Невязка и норма от ALFA (SVG) ...</source>
        <translation>Residual and norm against ALFA (SVG) ...</translation>
    </message>
    <message>
        <source>Ошибка и GCV от ALFA (PNG) ...</source>
        <translation>Error and GCV against ALFA (PNG) ...</translation>
    </message>
    <message>
        <source>Ошибка и GCV от ALFA (SVG) ...</source>
        <translation>Error and GCV against ALFA (SVG) ...</translation>
    </message>
    <message>
        <source>Решения (PNG) ...</source>
        <translation>Solutions (PNG) ...</translation>
    </message>
    <message>
        <source>Решения (SVG) ...</source>
        <translation>Solutions (SVG) ...</translation>
    </message>
    <message>
        <source>Все графики исследования на одном листе (PNG) ...</source>
        <translation>All study charts on one sheet (PNG) ...</translation>
    </message>
    <message>
        <source>Все графики исследования на одном листе (SVG) ...</source>
        <translation>All study charts on one sheet (SVG) ...</translation>
    </message>
    <message>
        <source>Перебор ALFA (CSV) ...</source>
        <translation>ALFA sweep (CSV) ...</translation>
    </message>
    <message>
        <source>Сбросить параметры</source>
        <translation>Reset Parameters</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>View</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Parameter Settings</source>
        <translation>Parameter Settings</translation>
    </message>
    <message>
        <source>View Result</source>
        <translation>View Result</translation>
    </message>
    <message>
        <source>Drawing Graphics</source>
        <translation>Drawing Graphics</translation>
    </message>
    <message>
        <source>Drawing Settings</source>
        <translation>Drawing Settings</translation>
    </message>
    <message>
        <source>Поля параметров без наложения</source>
        <translation>Parameter Fields Without Overlap</translation>
    </message>
    <message>
        <source>Язык / Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Start Calculate</source>
        <translation>Start Calculate</translation>
    </message>
    <message>
        <source>Study</source>
        <translation>Study</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Draw Graphics</source>
        <translation>Draw Graphics</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Solver method</source>
        <translation>Solver method</translation>
    </message>
    <message>
        <source>Set Equval</source>
        <translation>Set Equation</translation>
    </message>
    <message>
        <source>SetUp</source>
        <translation>SetUp</translation>
    </message>
    <message>
        <source>Configurations</source>
        <translation>Configurations</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Use</translation>
    </message>
    <message>
        <source>Autor</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>Произвести расчёт</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>Построить график  </source>
        <translation>Build Plot</translation>
    </message>
    <message>
        <source> Параметры  уравнения  </source>
        <translation>Equation Parameters</translation>
    </message>
    <message>
        <source>Графические параметры</source>
        <translation>Drawing Settings</translation>
    </message>
    <message>
        <source> Просмотр  результатов </source>
        <translation>View Results</translation>
    </message>
    <message>
        <source>Остановить  (Esc)</source>
        <translation>Stop  (Esc)</translation>
    </message>
    <message>
        <source>неизвестное поле или значение: </source>
        <translation>unknown field or value: </translation>
    </message>
    <message>
        <source>a — нижний предел интегрирования: левый конец отрезка s, на котором ищется решение z(s). Единицы s; любое конечное число, a ≠ b.</source>
        <translation>a, the lower limit of integration: the left end of the interval of s on which the solution z(s) is sought. Units of s; any finite number, a ≠ b.</translation>
    </message>
    <message>
        <source>b — верхний предел интегрирования: правый конец отрезка s. Единицы s; любое конечное число, b ≠ a.</source>
        <translation>b, the upper limit of integration: the right end of the interval of s. Units of s; any finite number, b ≠ a.</translation>
    </message>
    <message>
        <source>c — левый конец отрезка x, на котором задана правая часть u(x). Единицы x; любое конечное число, c ≠ d.</source>
        <translation>c, the left end of the interval of x on which the right-hand side u(x) is given. Units of x; any finite number, c ≠ d.</translation>
    </message>
    <message>
        <source>d — правый конец отрезка x правой части. Единицы x; любое конечное число, d ≠ c.</source>
        <translation>d, the right end of the interval of x of the right-hand side. Units of x; any finite number, d ≠ c.</translation>
    </message>
    <message>
        <source>n — число точек сетки по s (и неизвестных решения). Целое, от 2; сверху ограничено памятью (у тестовых задач — их правилом на n).</source>
        <translation>n, the number of grid points in s (and of the unknowns of the solution). An integer from 2; bounded above by memory (for the test problems, by their rule on n).</translation>
    </message>
    <message>
        <source>m — число точек сетки по x (уравнений). Целое, m ≥ n; у квадратных задач m = n.</source>
        <translation>m, the number of grid points in x (of equations). An integer, m ≥ n; m = n for square problems.</translation>
    </message>
    <message>
        <source>de — погрешность правой части: квадрат нормы отклонения u от точной, в единицах u². Число ≥ 0 (для шума правой части — больше 0).</source>
        <translation>de, the error of the right-hand side: the squared norm of the deviation of u from the exact one, in units of u². A number ≥ 0 (above 0 for noise of the right-hand side).</translation>
    </message>
    <message>
        <source>h — погрешность оператора: квадрат нормы отклонения A от точного, в единицах A². Число ≥ 0 (для шума в операторе — больше 0).</source>
        <translation>h, the error of the operator: the squared norm of the deviation of A from the exact one, in units of A². A number ≥ 0 (above 0 for noise of the operator).</translation>
    </message>
    <message>
        <source>al — начальное значение параметра регуляризации ALFA, безразмерное. Число &gt; 0.</source>
        <translation>al, the initial value of the regularization parameter ALFA, dimensionless. A number &gt; 0.</translation>
    </message>
    <message>
        <source>imax — наибольшее число итераций в поиске ALFA (метод хорд). Целое ≥ 1.</source>
        <translation>imax, the largest number of iterations in the search for ALFA (chord method). An integer ≥ 1.</translation>
    </message>
    <message>
        <source>C1 — режим поиска, безразмерный: C1 ≤ 1 — ALFA не ищется, берётся al; C1 &gt; 1 — ALFA по обобщённому принципу невязки.</source>
        <translation>C1, the search mode, dimensionless: C1 ≤ 1, ALFA is not searched for and al is taken; C1 &gt; 1, ALFA by the generalized discrepancy principle.</translation>
    </message>
    <message>
        <source>Точность минимума невязки по аргументу. Расчёт её не читает; сохраняется в сеансе.</source>
        <translation>Tolerance of the residual minimum in the argument. The calculation does not read it; it is kept in the session.</translation>
    </message>
    <message>
        <source>Точность минимума невязки по функции. Расчёт её не читает; сохраняется в сеансе.</source>
        <translation>Tolerance of the residual minimum in the function. The calculation does not read it; it is kept in the session.</translation>
    </message>
    <message>
        <source>Начальное приближение по аргументу. Расчёт его не читает; сохраняется в сеансе.</source>
        <translation>Initial approximation in the argument. The calculation does not read it; it is kept in the session.</translation>
    </message>
    <message>
        <source>Ядро K(x, s) — формула от x и s (задача formula); сетки и шаги из a, b, c, d, n, m. Значения в узлах должны быть конечны.</source>
        <translation>Kernel K(x, s), a formula in x and s (problem formula); grids and steps from a, b, c, d, n, m. Its values at the nodes must be finite.</translation>
    </message>
    <message>
        <source>Точное решение z(s) — формула от s на отрезке [a, b]; задаётся оно или правая часть u(x).</source>
        <translation>Exact solution z(s), a formula in s on the interval [a, b]; give either it or the right-hand side u(x).</translation>
    </message>
    <message>
        <source>Правая часть u(x) — формула от x на отрезке [c, d], вместо точного решения.</source>
        <translation>Right-hand side u(x), a formula in x on the interval [c, d], instead of the exact solution.</translation>
    </message>
    <message>
        <source>Матрица A (M x N) из файла: .npy, Matrix Market или текст; M ≥ N, не больше 67108864 значений.</source>
        <translation>Matrix A (M x N) from a file: .npy, Matrix Market or text; M ≥ N, at most 67108864 values.</translation>
    </message>
    <message>
        <source>Правая часть U из файла: M значений (одна строка или один столбец).</source>
        <translation>Right-hand side U from a file: M values (one row or one column).</translation>
    </message>
    <message>
        <source>Точное решение Z0 из файла: N значений; не обязательно.</source>
        <translation>Exact solution Z0 from a file: N values; optional.</translation>
    </message>
    <message>
        <source>Seed шума правой части: целое от 0 до 18446744073709551615; уровень шума — de на странице параметров.</source>
        <translation>Seed of the noise of the right-hand side: an integer from 0 to 18446744073709551615; the noise level is de on the parameters page.</translation>
    </message>
    <message>
        <source>Наименьшее ALFA перебора: число &gt; 0, меньше «до»; пусто — по сингулярным числам задачи.</source>
        <translation>Smallest ALFA of the sweep: a number &gt; 0, below “to”; empty: from the singular values of the problem.</translation>
    </message>
    <message>
        <source>Наибольшее ALFA перебора: конечное число больше «от»; пусто — по сингулярным числам задачи.</source>
        <translation>Largest ALFA of the sweep: a finite number above “from”; empty: from the singular values of the problem.</translation>
    </message>
    <message>
        <source>Число точек перебора, равномерно по log10 ALFA: целое от 2 до 100000.</source>
        <translation>Number of points of the sweep, evenly spaced in log10 ALFA: an integer from 2 to 100000.</translation>
    </message>
    <message>
        <source>Матрицы (*.npy *.mtx *.txt *.csv *.dat);;Все файлы (*)</source>
        <translation>Matrices (*.npy *.mtx *.txt *.csv *.dat);;All files (*)</translation>
    </message>
    <message>
        <source>Матрица A (M x N)</source>
        <translation>Matrix A (M x N)</translation>
    </message>
    <message>
        <source>Правая часть U (M значений)</source>
        <translation>Right-hand side U (M values)</translation>
    </message>
    <message>
        <source>Точное решение Z0 (N значений; отмена — без него)</source>
        <translation>Exact solution Z0 (N values; cancel for none)</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1: %2</source>
        <translation>Could not write the file %1: %2</translation>
    </message>
    <message>
        <source>Исследование остановлено</source>
        <translation>Study stopped</translation>
    </message>
    <message>
        <source>Исследование прервано</source>
        <translation>Study interrupted</translation>
    </message>
    <message>
        <source>Исследование: %1 точек, %2 мс</source>
        <translation>Study: %1 points, %2 ms</translation>
    </message>
    <message>
        <source>Сеанс изменён и не сохранён. Сохранить его?</source>
        <translation>The session has changed and is not saved. Save it?</translation>
    </message>
    <message>
        <source>Сеанс записан: </source>
        <translation>Session saved: </translation>
    </message>
    <message>
        <source>: файл сеанса повреждён: </source>
        <translation>: the session file is damaged: </translation>
    </message>
    <message>
        <source>Сеанс прочитан: </source>
        <translation>Session loaded: </translation>
    </message>
    <message>
        <source>Сохранить сеанс</source>
        <translation>Save Session</translation>
    </message>
    <message>
        <source>Сеанс SOLVA (*.solva.json);;JSON (*.json)</source>
        <translation>SOLVA session (*.solva.json);;JSON (*.json)</translation>
    </message>
    <message>
        <source>Загрузить сеанс</source>
        <translation>Load Session</translation>
    </message>
    <message>
        <source>Сеанс SOLVA (*.solva.json *.json);;Все файлы (*)</source>
        <translation>SOLVA session (*.solva.json *.json);;All files (*)</translation>
    </message>
    <message>
        <source>Сеанс не сохранён. Сохранить его? Результаты на экране получены при других параметрах и будут убраны.</source>
        <translation>The session is not saved. Save it? The results on the screen were obtained with other parameters and will be removed.</translation>
    </message>
    <message>
        <source>Сбросить параметры? Результаты на экране получены при других параметрах и будут убраны.</source>
        <translation>Reset the parameters? The results on the screen were obtained with other parameters and will be removed.</translation>
    </message>
    <message>
        <source>Исследование ещё не проведено</source>
        <translation>No study has been made yet</translation>
    </message>
    <message>
        <source>Записан файл </source>
        <translation>File written: </translation>
    </message>
    <message>
        <source>Расчёт занял %1,%2 с</source>
        <translation>The calculation took %1.%2 s</translation>
    </message>
</context>
</TS>
